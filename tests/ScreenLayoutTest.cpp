// The screens follow their layout files: with every entry of content/layout moved, grown and given a
// larger font, each widget the game and the menu build stands where its entry now says, as large as it
// says, takes presses on the area it says and writes at the size it says, and so the checks that run
// over the layout files (touch grid, readable text) speak for the built screens.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/services/Json.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Label.h"
#include "engine/ui/TextInput.h"
#include "model/SettingsKeys.h"
#include "play/GameManager.h"
#include "scenes/LayoutSlots.h"
#include "scenes/MenuScene.h"
#include "support/MenuSceneFixture.h"
#include "support/TempDir.h"
#include "ui/FadeInMenu.h"

namespace fs = std::filesystem;

namespace kemet {
namespace {

const fs::path kContent = fixtures::kContentDir;

// Every entry's place moved by (1, 2), its size grown by 2 and its font (its caption's) by 1.
void Shift(engine::Json& entry) {
    if (!entry.is_object()) return;
    if (entry.contains("at"))
        entry["at"] = {entry["at"][0].get<float>() + 1, entry["at"][1].get<float>() + 2};
    if (entry.contains("size"))
        entry["size"] = {entry["size"][0].get<float>() + 2, entry["size"][1].get<float>() + 2};
    if (entry.contains("font")) entry["font"] = entry["font"].get<float>() + 1;
    if (entry.contains("caption") && entry["caption"].contains("font"))
        entry["caption"]["font"] = entry["caption"]["font"].get<float>() + 1;
    if (entry.contains("children"))
        for (auto& [name, child] : entry["children"].items())
            Shift(child);
}

// The shipped content with every layout file shifted.
fs::path ShiftedContent(const fs::path& dir) {
    fs::copy(kContent, dir, fs::copy_options::recursive);
    for (const auto& file : fs::directory_iterator(dir / "layout")) {
        if (file.path().extension() != ".json" || file.path().filename() == "styles.json") continue;
        std::ifstream in(file.path());
        engine::Json json = engine::Json::parse(in);
        for (auto& [name, entry] : json.items())
            Shift(entry);
        std::ofstream(file.path()) << json.dump(2);
    }
    return dir;
}

// The game and the menu built from a content folder, with stories and the folder's art.
struct Scene : fixtures::MenuSceneFixture {
    explicit Scene(const fs::path& dir) : MenuSceneFixture(2027, "", true, dir) {
        EXPECT_TRUE(sprites.LoadFolder(dir / "art"));
    }
};

float ScaleOf(const engine::Affine2& m) {
    return std::hypot(m.a, m.b);
}

std::string Pair(engine::Vec2 v) {
    std::ostringstream s;
    s << v.x << ", " << v.y;
    return s.str();
}

// Walks a layout file's entries down the scene's canvas and names each difference.
class Audit {
  public:
    Audit(const engine::LayoutFile& file, const LayoutFileSlots& slots) : slots_(slots) { (void)file; }

    std::vector<std::string> faults;
    std::vector<std::string> absent;
    int matched = 0;

    void Entry(const engine::LayoutEntry& entry, const std::string& path, engine::Object* parent,
               float parentScale, bool underCode, bool underColumn) {
        const LayoutSlot* slot = Slot(path);
        const bool placedByCode = underCode || (slot && (slot->flags & kPlacedByCode));
        engine::Object* o = parent ? parent->FindChild(entry.name) : nullptr;
        if (o && o->parent() != parent) o = nullptr;  // a grandchild of the same name is not this entry
        // An entry made for each item of a list is named after the item: the list's own tests see it.
        if (slot && (slot->flags & kEachItem)) return;
        if (!o) {
            if (!underCode) absent.push_back(path);
            return;
        }
        ++matched;
        const float own = entry.scale.value_or(1.0f);
        const float scale = parentScale * own;
        const engine::Affine2 parentWorld = parent->WorldMatrix();
        const float worldParentScale = ScaleOf(parentWorld);
        if (!placedByCode && !parentRow_) {
            engine::Vec2 expected{entry.at.x * parentScale, entry.at.y * parentScale};
            // The main column has slid from its entry's place to its rest, where its entries stand.
            if (path == "MainColumn") expected.y = FadeInMenu::kRestY;
            if (underColumn) expected.y += -FadeInMenu::kRestY * parentScale;
            const engine::Vec2 offset =
                parentWorld.Apply({o->transform.localPosition.x, o->transform.localPosition.y});
            const engine::Vec2 origin = parentWorld.Apply({0, 0});
            Compare(path + " stands at", {offset.x - origin.x, offset.y - origin.y}, expected);
        }
        const float toCanvas = worldParentScale * own;
        if (entry.size && !(slot && (slot->flags & kSizedByCode))) {
            if (auto* w = o->GetComponent<engine::Widget>())
                Compare(path + " is", {w->size.x * toCanvas, w->size.y * toCanvas},
                        {entry.size->x * scale, entry.size->y * scale});
        }
        if (auto hit = entry.HitArea(); hit && (entry.size || entry.tap))
            if (auto* b = o->GetComponent<engine::Button>())
                Compare(path + " takes presses on", {b->size.x * toCanvas, b->size.y * toCanvas},
                        {hit->x * scale, hit->y * scale});
        CheckText(entry, o, path, toCanvas, scale);
        const bool wasRow = parentRow_;
        parentRow_ = entry.kind == engine::LayoutKind::Row;
        for (const engine::LayoutEntry& child : entry.children)
            Entry(child, path + "/" + child.name, o, scale, placedByCode,
                  underColumn || path == "MainColumn");
        parentRow_ = wasRow;
    }

  private:
    const LayoutSlot* Slot(const std::string& path) const {
        for (const LayoutSlot& s : slots_.slots)
            if (s.path == path) return &s;
        return nullptr;
    }

    void Compare(const std::string& what, engine::Vec2 actual, engine::Vec2 expected) {
        if (std::fabs(actual.x - expected.x) > 1e-3f || std::fabs(actual.y - expected.y) > 1e-3f)
            faults.push_back(what + " " + Pair(actual) + ", its entry says " + Pair(expected));
    }

    void CheckText(const engine::LayoutEntry& entry, engine::Object* o, const std::string& path,
                   float toCanvas, float scale) {
        float size = -1;
        if (auto* l = o->GetComponent<engine::Label>()) size = l->style.size;
        if (auto* input = o->GetComponent<engine::TextInput>()) size = input->textStyle.size;
        if (auto* dropdown = o->GetComponent<engine::Dropdown>()) size = dropdown->textStyle.size;
        if (entry.kind == engine::LayoutKind::Button)
            if (engine::Object* caption = o->FindChild("Text"))
                if (auto* l = caption->GetComponent<engine::Label>()) size = l->style.size;
        if (size >= 0) Compare(path + " writes at", {size * toCanvas, 0}, {entry.text.size * scale, 0});
    }

    const LayoutFileSlots& slots_;
    bool parentRow_ = false;
};

TEST(ScreenLayoutTest, EveryBuiltWidgetStandsWhereItsShiftedEntrySays) {
    const engine::testsupport::TempDir dir;
    const fs::path content = ShiftedContent(dir.Path() / "content");
    Scene game(content), menu(content);
    ASSERT_TRUE(game.content && menu.content);
    ASSERT_TRUE(game.Start(0));
    // The win screen's parts rest shrunk to nothing until they pop in.
    GameManager::current->ObjectiveComplete();
    game.e.Advance(4.0, 1.0f / 60);
    settings::Set(menu.settings, settings::playerName, std::string_view("Ahmose"));
    menu.e.LoadSceneNow(kMenuSceneName);
    menu.e.Advance(2.0, 1.0f / 60);  // past the column's slide

    int matched = 0;
    for (const LayoutFileSlots& slots : LayoutSlots()) {
        const engine::LayoutFile& file = game.content->layouts[slots.file];
        std::vector<std::string> absent;
        for (Scene* scene : {&game, &menu}) {
            engine::Object* canvas = scene->e.Find("Canvas", true);
            ASSERT_NE(canvas, nullptr);
            Audit audit(file, slots);
            for (const engine::LayoutEntry& entry : file.entries)
                audit.Entry(entry, entry.name, canvas, 1, false, false);
            for (const std::string& fault : audit.faults)
                ADD_FAILURE() << slots.file << ".json: " << fault;
            matched += audit.matched;
            if (audit.matched > 0) absent = audit.absent;
        }
        for (const std::string& path : absent)
            ADD_FAILURE() << slots.file << ".json: " << path << " is built nowhere";
    }
    EXPECT_GT(matched, 300);
}

}  // namespace
}  // namespace kemet
