/*
 * Turns the dialogue file into a DialogueContent, or into one error text. LoadDialogueFile makes
 * the reader of the top object and passes it to ReadStories and then ReadTutorial, which check
 * their entries while building them. A fault is thrown as a ContentError where it is found and
 * caught in LoadDialogueFile, so the first one ends the load. RefuseLevelsWithoutStory needs a
 * finished DialogueContent and drops the levels whose story it lacks.
 */
#include "scenes/DialogueContent.h"

#include <algorithm>

#include "engine/services/Localization.h"
#include "scenes/ContentReader.h"
#include "scenes/LevelContent.h"
#include "ui/TutorialManager.h"

namespace kemet {

namespace {

constexpr int32_t kChallengeLevelID = -1;
constexpr int32_t kLastLevelID = 8;

bool IsTriggered(int slot) {
    return std::ranges::find(TutorialManager::kTriggeredSlots, slot) !=
           TutorialManager::kTriggeredSlots.end();
}

// The two narrators: the scribe tells the stories, the overseer of works teaches.
bool ReadNarrator(ContentReader& r) {
    const std::string narrator = r.Required<std::string>("narrator");
    if (narrator != "scribe" && narrator != "overseer")
        r.Fail("narrator", "expected \"scribe\" or \"overseer\", found \"" + narrator + "\"");
    // Both callers store this in SingleDialogue::tutorial, so a story told by the overseer has
    // tutorial set as well.
    return narrator == "overseer";
}

std::vector<std::string> ReadLines(ContentReader& r, const engine::Localization* text) {
    std::vector<std::string> lines = r.Required<std::vector<std::string>>("lines");
    if (lines.empty()) r.Fail("lines", "a dialogue needs at least one line");
    // The lines are localization keys. Without a table the check is skipped; with one, a bad
    // second key is reported under "lines[1]".
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (text && !text->HasKey(lines[i]))
            r.Fail("lines[" + std::to_string(i) + "]", "\"" + lines[i] + "\" is in no localization sheet");
    return lines;
}

std::vector<SingleDialogue> ReadStories(ContentReader& top, const engine::Localization* text) {
    std::vector<SingleDialogue> stories;
    for (ContentReader& entry : top.ObjectList("stories", true)) {
        SingleDialogue d;
        d.id = entry.Required<std::string>("id");
        if (d.id.empty()) entry.Fail("id", "empty id");
        // Story() returns the first match, so a second story with the same id could never be
        // reached.
        for (const SingleDialogue& other : stories)
            if (other.id == d.id) entry.Fail("id", "\"" + d.id + "\" is used twice");
        d.tutorial = ReadNarrator(entry);
        d.dialogueLines = ReadLines(entry, text);
        // The value is -1 - 1 = -2, just below the -1 to 8 that ReadTutorial accepts, so no
        // tutorial entry shares it.
        d.levelID = kChallengeLevelID - 1;  // a story plays where a level names it, never as a tutorial
        // Has to follow the reads above: a key counts as known once it has been asked for.
        entry.RejectUnknownKeys();
        stories.push_back(std::move(d));
    }
    return stories;
}

std::vector<std::optional<SingleDialogue>> ReadTutorial(ContentReader& top,
                                                        const engine::Localization* text) {
    std::vector<std::optional<SingleDialogue>> slots(TutorialManager::kSlotCount);
    for (ContentReader& entry : top.ObjectList("tutorial", true)) {
        const int32_t slot = entry.Required<int32_t>("slot");
        // The range test comes first and also protects slots[slot] below, which indexes without a
        // check.
        if (slot < 0 || slot >= TutorialManager::kSlotCount || !IsTriggered(slot))
            entry.Fail("slot",
                       std::to_string(slot) + " is no slot a trigger plays (0, 2 to 6, 8, 9, 11, 13)");
        if (slots[slot]) entry.Fail("slot", std::to_string(slot) + " is given twice");
        SingleDialogue d;
        d.id = "tutorial." + std::to_string(slot);
        d.levelID = entry.Required<int32_t>("levelID");
        if (d.levelID < kChallengeLevelID || d.levelID > kLastLevelID)
            entry.Fail("levelID", "expected -1 (the weekly challenge) or a region from 0 to 8");
        d.tutorial = ReadNarrator(entry);
        d.dialogueLines = ReadLines(entry, text);
        entry.RejectUnknownKeys();
        slots[slot] = std::move(d);
    }
    // Entries may come in any order, so a gap shows only after the last one. It is reported on the
    // top object because there is no entry to name.
    for (int slot : TutorialManager::kTriggeredSlots)
        if (!slots[slot])
            top.Fail("tutorial", "no dialogue for slot " + std::to_string(slot) +
                                     ": every slot a trigger plays needs one");
    return slots;
}

}  // namespace

const SingleDialogue* DialogueContent::Story(const std::string& id) const {
    for (const SingleDialogue& d : stories)
        if (d.id == id) return &d;
    return nullptr;
}

// Empty slots stay in the list as null, so position i is still slot i. The pointers lead into this
// object's tutorial vector and last only as long as its elements do.
std::vector<const SingleDialogue*> DialogueContent::TutorialSlots() const {
    std::vector<const SingleDialogue*> slots;
    for (const std::optional<SingleDialogue>& d : tutorial)
        slots.push_back(d ? &*d : nullptr);
    return slots;
}

DialogueContentResult LoadDialogueFile(const std::filesystem::path& file, const engine::Localization* text) {
    DialogueContentResult result;
    try {
        const engine::Json json = ParseContentFile(file);
        ContentReader top(json, file.string());
        auto d = std::make_unique<DialogueContent>();
        d->lettersPerSecond = top.Required<float>("lettersPerSecond");
        // Written as a negated comparison so that NaN is refused along with zero and negatives.
        if (!(d->lettersPerSecond > 0)) top.Fail("lettersPerSecond", "the typing speed must be above 0");
        d->loadingSeconds = top.Required<float>("loadingSeconds");
        if (!(d->loadingSeconds > 0)) top.Fail("loadingSeconds", "must be above 0");
        d->stories = ReadStories(top, text);
        d->tutorial = ReadTutorial(top, text);
        top.RejectUnknownKeys();
        // Handed over only after the last check, so a result never holds both dialogues and an
        // error.
        result.dialogues = std::move(d);
    } catch (const ContentError& e) {
        result.error = e.what();
    }
    return result;
}

void RefuseLevelsWithoutStory(std::vector<LevelRecord>& levels, const DialogueContent& dialogues,
                              const std::string& dialogueFile, std::vector<std::string>& errors) {
    // erase_if calls the predicate once per level, so adding the error inside it gives one message
    // for each level removed.
    std::erase_if(levels, [&](const LevelRecord& level) {
        if (dialogues.Story(level.data.dialogue)) return false;
        errors.push_back(level.file + ": dialogue: \"" + level.data.dialogue + "\" is no story of " +
                         dialogueFile);
        return true;
    });
}

}  // namespace kemet
