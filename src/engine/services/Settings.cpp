/*
 * Keeps the transaction state that stores share, while DoBegin, DoCommit and DoRollback do the
 * storage work. A fault inside an open transaction only records a reason in doomed_, which the
 * commit later reads to choose between keeping and rolling back. SettingsTransaction ties one
 * transaction to a scope.
 */
#include "engine/services/Settings.h"

#include "engine/core/Log.h"

namespace engine {

namespace {

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

}  // namespace

ISettings::~ISettings() = default;

bool ISettings::BeginTransaction(std::string_view what) {
    if (open_) {
        Log::Error("Settings: transaction " + Quoted(what) + " was begun inside " + Quoted(name_) +
                   "; it is refused and " + Quoted(name_) + " will be rolled back");
        // The first reason wins; the outer transaction stays open until its own commit or
        // rollback.
        if (doomed_.empty()) doomed_ = "transaction " + Quoted(what) + " was begun inside it";
        return false;
    }
    std::string error;
    if (!DoBegin(&error)) {
        Log::Error("Settings: transaction " + Quoted(what) + " cannot begin: " + error);
        return false;
    }
    open_ = true;
    name_ = std::string(what);
    doomed_.clear();
    return true;
}

bool ISettings::CommitTransaction() {
    if (!open_) {
        Log::Error("Settings: commit without a transaction");
        return false;
    }
    std::string why = doomed_;
    bool kept = false;
    // A doomed transaction never reaches DoCommit.
    if (why.empty()) {
        std::string error;
        kept = DoCommit(&error);
        if (!kept) why = "the commit failed: " + error;
    }
    if (!kept) {
        DoRollback();
        Log::Error("Settings: transaction " + Quoted(name_) + " rolled back, nothing of it is kept: " + why);
    }
    // Cleared last, so InTransaction() still holds while DoCommit and DoRollback run.
    open_ = false;
    name_.clear();
    doomed_.clear();
    return kept;
}

void ISettings::RollbackTransaction() {
    if (!open_) return;
    DoRollback();
    Log::Info("Settings: transaction " + Quoted(name_) + " rolled back");
    open_ = false;
    name_.clear();
    doomed_.clear();
}

void ISettings::WriteFailed(std::string_view why) {
    if (open_ && doomed_.empty()) doomed_ = "a write failed: " + std::string(why);
}

SettingsTransaction::SettingsTransaction(ISettings* store, std::string_view what) {
    // store_ stays null after a refusal, so a nested guard's destructor cannot roll back the outer
    // transaction.
    if (store && store->BeginTransaction(what)) store_ = store;
}

SettingsTransaction::~SettingsTransaction() {
    Rollback();
}

void SettingsTransaction::Rollback() {
    if (store_) store_->RollbackTransaction();
    store_ = nullptr;
}

bool SettingsTransaction::Commit() {
    if (!store_) return false;
    ISettings* store = store_;
    // Let go first: a failed commit has already rolled back, and the destructor must not do it
    // again.
    store_ = nullptr;
    return store->CommitTransaction();
}

}  // namespace engine
