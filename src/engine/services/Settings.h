#pragma once

#include <string>
#include <string_view>

namespace engine {

// Key-value player preferences. A value keeps the type it was stored with: reading it through another
// type's getter gives the caller's default, the same as a missing key. Every Set is visible to the next
// read and is persisted on its own; there is no save call to forget.
//
// Writes that belong together (a price and the box it buys, a claim flag and its reward) go in one
// transaction, so that a crash, a kill or a failed write keeps all of them or none: see
// SettingsTransaction below, which is how code opens one.
class ISettings {
  public:
    virtual ~ISettings();

    virtual int GetInt(const std::string& key, int def = 0) const = 0;
    virtual float GetFloat(const std::string& key, float def = 0.0f) const = 0;
    virtual std::string GetString(const std::string& key, const std::string& def = "") const = 0;

    // Setting a key that holds another type replaces it with the new type.
    virtual void SetInt(const std::string& key, int value) = 0;
    virtual void SetFloat(const std::string& key, float value) = 0;
    virtual void SetString(const std::string& key, std::string_view value) = 0;

    virtual bool HasKey(const std::string& key) const = 0;
    virtual void DeleteKey(const std::string& key) = 0;
    virtual void DeleteAll() = 0;

    // Between Begin and Commit, writes are visible to reads at once and reach storage only at the
    // commit. A commit fails (false), rolls every write of the transaction back and says so in the log
    // when any write inside failed or the commit itself did. One transaction at a time: a Begin inside
    // another is refused (false) and logged, and the open one is then rolled back at its commit too, so
    // code that did not know it was nested never keeps half of anything. `what` names it for the log.
    bool BeginTransaction(std::string_view what);
    bool CommitTransaction();
    // Throws the open transaction's writes away (nothing happens without one).
    void RollbackTransaction();
    bool InTransaction() const { return open_; }

  protected:
    // The store's own part. DoCommit returning false has kept nothing; DoRollback is then called.
    virtual bool DoBegin(std::string* error) = 0;
    virtual bool DoCommit(std::string* error) = 0;
    virtual void DoRollback() = 0;
    // A store reports a write that did not reach storage: inside a transaction, the transaction can
    // then only roll back.
    void WriteFailed(std::string_view why);

  private:
    bool open_ = false;
    std::string name_;
    std::string doomed_;  // why the open transaction cannot be kept; empty while it can
};

// One transaction on a store, rolled back unless committed:
//   SettingsTransaction buy(store, "buy a food box");
//   if (!buy.ok()) return false;
//   ... writes ...
//   return buy.Commit();
// A null store, a store that cannot begin, and a transaction inside another are not ok(): the caller
// writes nothing and gives up.
class SettingsTransaction {
  public:
    SettingsTransaction(ISettings* store, std::string_view what);
    ~SettingsTransaction();
    SettingsTransaction(const SettingsTransaction&) = delete;
    SettingsTransaction& operator=(const SettingsTransaction&) = delete;

    bool ok() const { return store_ != nullptr; }
    // True when every write was kept; false (rolled back) otherwise or when not ok().
    bool Commit();
    // Now rather than at the end of the scope (nothing happens once committed or rolled back).
    void Rollback();

  private:
    ISettings* store_ = nullptr;
};

}  // namespace engine
