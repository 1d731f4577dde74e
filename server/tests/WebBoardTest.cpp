// The web board: plain HTML, checked as served and as a real browser builds its DOM.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "TestServer.h"
#include "WebBoard.h"

namespace kemet::scores::test {
namespace {

std::size_t count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    // The search resumes one character after each match, so overlapping matches count as well:
    // "aa" occurs twice in "aaa".
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// The text between the opening of section `id` and its end.
std::string section(const std::string& html, const std::string& id) {
    // The closing quote is part of the search, so "board-3" can't match a section called
    // "board-30". If the end tag is missing, the rest of the page is returned.
    const auto start = html.find("<section id=\"" + id + "\"");
    if (start == std::string::npos) return {};
    return html.substr(start, html.find("</section>", start) - start);
}

// Leaves three rows in campaign 3 and one in this week's board; the counts in the tests below
// depend on this. A failed ASSERT returns from this function only, and the calling test carries
// on.
void fill(TestServer& server) {
    // Uploads refuse markup in names; one stored before that rule must still show as text.
    ASSERT_EQ(server.upload("<b>Bold</b>", "720", "3", "111111"), 400);
    // Writes straight to the store, past the upload check that has just answered 400.
    server.store().submit(3, "<b>Bold</b>", 111111, 720, 1);
    ASSERT_EQ(server.upload("Tom & Jerry", "360", "3", "222222"), 200);
    ASSERT_EQ(server.upload("Жуков", "1080", "3", "333333"), 200);
    ASSERT_EQ(server.upload("Weekly", "36", std::to_string(kThisWeek), "444444"), 200);
}

TEST(ScoreServerWebBoard, EscapesEverythingThatCouldBeMarkup) {
    EXPECT_EQ(htmlEscape("<a href=\"x\">'&'</a>"), "&lt;a href=&quot;x&quot;&gt;&#39;&amp;&#39;&lt;/a&gt;");
    // A score turns into years at 360 to the year, with one decimal: 540 / 360 = 1.5.
    EXPECT_EQ(yearsText(360), "1.0");
    EXPECT_EQ(yearsText(540), "1.5");
}

TEST(ScoreServerWebBoard, IndexShowsEveryRegionAndThisWeek) {
    TestServer server;
    fill(server);
    const auto [status, html] = server.get("/");
    ASSERT_EQ(status, 200);
    for (int region = 0; region < 9; ++region)
        EXPECT_FALSE(section(html, "board-" + std::to_string(region)).empty()) << region;
    const std::string week = section(html, "board-" + std::to_string(kThisWeek));
    // Exactly one row shows that the campaign 3 uploads didn't leak into the weekly board.
    EXPECT_EQ(count(week, "<tr class=\"entry\">"), 1u);
    EXPECT_NE(week.find("Weekly"), std::string::npos);
    EXPECT_EQ(html.find("<b>Bold"), std::string::npos);
    EXPECT_EQ(html.find("<script"), std::string::npos);
    EXPECT_EQ(server.get("/board?campaign=77").first, 400);
}

// Chromium from KEMET_CHROMIUM or the PATH; empty when there is none.
std::string findChromium() {
    // The variable wins over the PATH and is returned as it is, without a check that it can be
    // run.
    if (const char* env = std::getenv("KEMET_CHROMIUM")) return env;
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "";
    // Names are the outer loop, so "chromium" in the last folder still beats "google-chrome" in
    // the first.
    for (const char* name : {"chromium", "chromium-browser", "google-chrome"}) {
        std::size_t start = 0;
        while (start <= dirs.size()) {
            // Without a further colon, find gives npos and min turns it into the length. For
            // "/a:/b" the parts end at 2 and 5, then start becomes 6, past the length of 5, and
            // the loop stops.
            const std::size_t end = std::min(dirs.find(':', start), dirs.size());
            const auto candidate = std::filesystem::path(dirs.substr(start, end - start)) / name;
            if (access(candidate.c_str(), X_OK) == 0) return candidate.string();
            start = end + 1;
        }
    }
    return {};
}

// The DOM as headless Chromium builds it from `url`.
std::string dumpDom(const std::string& chromium, const std::string& url) {
    TempDir profile;
    // The time limit keeps a hung browser from blocking the test run. The URL is quoted because
    // its question mark is a wildcard to the shell. Chromium won't start as root with its sandbox
    // on, hence the extra switch for that user.
    std::string cmd = "timeout 120 " + chromium +
                      " --headless --disable-gpu --no-first-run --disable-background-networking"
                      " --disable-component-update --disable-sync --user-data-dir=" +
                      profile.path().string() + (geteuid() == 0 ? " --no-sandbox" : "") + " --dump-dom '" +
                      url + "' 2>/dev/null";
    std::string out;
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) return out;
    char buf[4096];
    // fread doesn't end the buffer with a zero, so just the n bytes read are appended; 0 means end
    // of output or an error.
    for (std::size_t n; (n = fread(buf, 1, sizeof buf, pipe)) > 0;)
        out.append(buf, n);
    pclose(pipe);
    return out;
}

TEST(ScoreServerWebBoard, HeadlessChromiumSeesTheRowsInOrder) {
    const std::string chromium = findChromium();
    if (chromium.empty())
        GTEST_SKIP() << "chromium not installed (or set KEMET_CHROMIUM): browser check skipped";
    TestServer server;
    fill(server);
    const std::string base = "http://127.0.0.1:" + std::to_string(server.port());

    const std::string dom = dumpDom(chromium, base + "/board?campaign=3");
    const std::string board = section(dom, "board-3");
    ASSERT_FALSE(board.empty()) << dom;
    EXPECT_EQ(count(board, "<tr class=\"entry\">"), 3u);
    // The dump is the DOM written out as HTML again, so text shows its special characters escaped,
    // while a real element would appear as a plain tag.
    const auto tom = board.find("Tom &amp; Jerry");
    const auto bold = board.find("&lt;b&gt;Bold&lt;/b&gt;");
    const auto zhukov = board.find("Жуков");
    ASSERT_NE(tom, std::string::npos);
    ASSERT_NE(bold, std::string::npos);  // the name stayed text: no <b> element was made
    ASSERT_NE(zhukov, std::string::npos);
    // The lowest score comes first: 360, 720, 1080. fill() stores the 720 row before the 360 one,
    // so insertion order would fail here.
    EXPECT_LT(tom, bold);
    EXPECT_LT(bold, zhukov);
    EXPECT_EQ(board.find("<b>"), std::string::npos);
    // The 720 row: 720 / 360 = 2.0 years.
    EXPECT_NE(board.find("<td class=\"time\">2.0</td>"), std::string::npos);

    const std::string index = dumpDom(chromium, base + "/");
    EXPECT_EQ(count(section(index, "board-" + std::to_string(kThisWeek)), "<tr class=\"entry\">"), 1u);
    EXPECT_EQ(count(section(index, "board-3"), "<tr class=\"entry\">"), 3u);
    // fill() puts nothing in campaign 0, so its section must show the text for an empty board.
    EXPECT_NE(section(index, "board-0").find("No results yet."), std::string::npos);
}

}  // namespace
}  // namespace kemet::scores::test
