// The game client's four paths over HTTP against an in-process server on SQLite.
#include <gtest/gtest.h>

#include "SqliteStore.h"
#include "TestServer.h"

namespace kemet::scores::test {
namespace {

// Ends in "campaign=", so an id, or an id with further parameters, can be appended directly.
const std::string kBoard = "/kevrit-hs/get_highscore_kevrit.php?campaign=";
const std::string kRegions = "/kevrit-hs/get_player_position_kevrit.php";
const std::string kChallenge = "/kevrit-hs/get_player_position_campaign_kevrit.php";

// The single quotes around the name are part of the request format and are sent raw; just the name
// between them is encoded.
std::string regionsQuery(const std::string& name, int id) {
    return kRegions + "?player='" + urlEncode(name) + "'&id=" + std::to_string(id);
}

std::string challengeQuery(const std::string& name, int id, int week) {
    return kChallenge + "?player='" + urlEncode(name) + "'&id=" + std::to_string(id) +
           "&campaign=" + std::to_string(week);
}

// An empty board is a success with an empty body, not a 404. The challenge reply always has two
// fields, so a player without a result gets "0;0".
TEST(ScoreServerEndpoints, EmptyBoardsGiveEmptyRepliesAndZeroChallenge) {
    TestServer server;
    EXPECT_EQ(server.get(kBoard + "0"), std::make_pair(200, std::string()));
    EXPECT_EQ(server.get(kBoard + std::to_string(kThisWeek)), std::make_pair(200, std::string()));
    EXPECT_EQ(server.get(regionsQuery("Nobody", 123456)), std::make_pair(200, std::string()));
    EXPECT_EQ(server.get(challengeQuery("Nobody", 123456, kThisWeek)),
              std::make_pair(200, std::string("0;0")));
}

TEST(ScoreServerEndpoints, FilledBoardsFollowTheReplyGrammar) {
    TestServer server;
    ASSERT_EQ(server.upload("Ramses", "812", "3", "111111"), 200);
    ASSERT_EQ(server.upload("Nefertari", "640.4", "3", "222222"), 200);
    ASSERT_EQ(server.upload("Ramses", "1500", "5", "111111"), 200);
    ASSERT_EQ(server.upload("Ramses", "999", std::to_string(kThisWeek), "111111"), 200);

    // name;score;id, each followed by ",", best first; scores as whole tenths.
    EXPECT_EQ(server.get(kBoard + "3").second, "Nefertari;640;222222,Ramses;812;111111,");
    // region;position;score, each followed by ",".
    EXPECT_EQ(server.get(regionsQuery("Ramses", 111111)).second, "3;2;812,5;1;1500,");
    // score;position with nothing after.
    EXPECT_EQ(server.get(challengeQuery("Ramses", 111111, kThisWeek)).second, "999;1");
    // The week's result stays off the region list, and the regions off the week.
    EXPECT_EQ(server.get(kBoard + std::to_string(kThisWeek)).second, "Ramses;999;111111,");
}

// Lower scores are better. Equal ones do not share a place: the three results of 500 take places
// 2, 3 and 4 in the order they were sent, although the faster result arrived between them. The
// position queries must agree with the order of the board.
TEST(ScoreServerEndpoints, EqualTimesRankTheEarlierResultFirst) {
    TestServer server;
    ASSERT_EQ(server.upload("First", "500", "1", "100001"), 200);
    ASSERT_EQ(server.upload("Second", "500", "1", "100002"), 200);
    ASSERT_EQ(server.upload("Faster", "499", "1", "100003"), 200);
    ASSERT_EQ(server.upload("Third", "500", "1", "100004"), 200);
    EXPECT_EQ(server.get(kBoard + "1").second,
              "Faster;499;100003,First;500;100001,Second;500;100002,Third;500;100004,");
    EXPECT_EQ(server.get(regionsQuery("Second", 100002)).second, "1;3;500,");
    EXPECT_EQ(server.get(regionsQuery("Third", 100004)).second, "1;4;500,");
}

// A player is the pair of name and id, and a result replaces the stored one when it is lower.
// Refused improvements still answer 200, so the board has to be read to see what was kept.
TEST(ScoreServerEndpoints, OnlyTheBestTimePerPlayerIsKept) {
    TestServer server;
    ASSERT_EQ(server.upload("Khufu", "700", "2", "300000"), 200);
    ASSERT_EQ(server.upload("Other", "700", "2", "400000"), 200);
    // A resend of the same result must not move Khufu behind Other, a worse one changes nothing.
    ASSERT_EQ(server.upload("Khufu", "700", "2", "300000"), 200);
    // 900 is worse than the stored 700 and is dropped; the later 650 is better and replaces it.
    ASSERT_EQ(server.upload("Khufu", "900", "2", "300000"), 200);
    EXPECT_EQ(server.get(kBoard + "2").second, "Khufu;700;300000,Other;700;400000,");
    ASSERT_EQ(server.upload("Khufu", "650", "2", "300000"), 200);
    EXPECT_EQ(server.get(kBoard + "2").second, "Khufu;650;300000,Other;700;400000,");
    // Same name, other id: another player.
    ASSERT_EQ(server.upload("Khufu", "800", "2", "300001"), 200);
    EXPECT_EQ(server.get(kBoard + "2").second, "Khufu;650;300000,Other;700;400000,Khufu;800;300001,");
}

// Writes 130 results straight to the store, which spares the HTTP round trips. Scores fall from
// 1000 to 871 as i grows, so p129 leads and the hundredth place is p30 with 970; p0 to p29 fall
// off the end.
TEST(ScoreServerEndpoints, BoardHoldsTheFirstHundredPlaces) {
    TestServer server;
    for (int i = 0; i < 130; ++i)
        server.store().submit(4, "p" + std::to_string(i), 100000 + i, 1000.0 - i, i);
    const std::string body = server.get(kBoard + "4").second;
    // Each entry ends with a comma, so counting commas counts entries.
    EXPECT_EQ(std::count(body.begin(), body.end(), ','), 100);
    EXPECT_TRUE(body.starts_with("p129;871;100129,p128;872;100128,"));
    EXPECT_TRUE(body.ends_with("p30;970;100030,"));
}

// The server matches the script folder and name at the end of the path. The folder must be a whole
// segment, so "notkevrit-hs" gives 404.
TEST(ScoreServerEndpoints, AnyPrefixBeforeTheScriptFolderIsServed) {
    TestServer server;
    ASSERT_EQ(server.upload("Menes", "100", "0", "555555"), 200);
    for (const std::string prefix : {"", "/scores", "/a/b/c"}) {
        const auto [status, body] = server.get(prefix + kBoard + "0");
        EXPECT_EQ(status, 200) << prefix;
        EXPECT_EQ(body, "Menes;100;555555,") << prefix;
    }
    EXPECT_EQ(server.get("/notkevrit-hs/get_highscore_kevrit.php?campaign=0").first, 404);
}

// Names full of quotes, comment marks and placeholders must come back unchanged from the board and
// be found by the position query. Keeper's 50 holds the first place, and the equal scores of 60
// follow in upload order, so name i stands at place i + 2.
TEST(ScoreServerEndpoints, SqlLookingNamesAreStoredAsText) {
    TestServer server;
    ASSERT_EQ(server.upload("Keeper", "50", "6", "123123"), 200);
    const std::string names[] = {"' OR '1'='1", "Robert' --", "x\") DROP", "$1 $2"};
    for (int i = 0; i < 4; ++i) {
        const int id = 200001 + i;
        ASSERT_EQ(server.upload(names[i], "60", "6", std::to_string(id)), 200) << names[i];
        EXPECT_EQ(server.get(regionsQuery(names[i], id)).second, "6;" + std::to_string(i + 2) + ";60,")
            << names[i];
    }
    EXPECT_EQ(
        server.get(kBoard + "6").second,
        "Keeper;50;123123,' OR '1'='1;60;200001,Robert' --;60;200002,x\") DROP;60;200003,$1 $2;60;200004,");
}

// One name together with the raw spelling of its query parameter. The spelling is written out by
// hand so that the server's decoding is not checked against the test's own encoder.
struct EncodedName {
    std::string name;
    std::string encodedQuery;  // the player parameter exactly as sent
};

class ScoreServerEncodedNames : public ::testing::TestWithParam<EncodedName> {};

// Uploads one name to a region and to the week's board, then looks it up through both position
// scripts with the spelling given. The different scores, 420 and 430, show which board answered.
TEST_P(ScoreServerEncodedNames, PositionQueriesFindTheUploadedName) {
    TestServer server;
    const auto& p = GetParam();
    ASSERT_EQ(server.upload(p.name, "420", "7", "654321"), 200);
    ASSERT_EQ(server.upload(p.name, "430", std::to_string(kThisWeek), "654321"), 200);
    EXPECT_EQ(server.get(kRegions + "?player=" + p.encodedQuery + "&id=654321").second, "7;1;420,");
    EXPECT_EQ(server
                  .get(kChallenge + "?player=" + p.encodedQuery +
                       "&id=654321&campaign=" + std::to_string(kThisWeek))
                  .second,
              "430;1");
    EXPECT_EQ(server.get(kBoard + "7").second, p.name + ";420;654321,");
}

// Covers two-byte letters, a space as %20 and as "+", an encoded "&", an apostrophe inside the
// name, and enclosing quotes both raw and encoded. The outer pair of quotes must go while the
// inner one stays.
INSTANTIATE_TEST_SUITE_P(
    ScoreServerNames, ScoreServerEncodedNames,
    ::testing::Values(EncodedName{"Šťastný Čeněk", "'%C5%A0%C5%A5astn%C3%BD%20%C4%8Cen%C4%9Bk'"},
                      EncodedName{"Жуков", "'%D0%96%D1%83%D0%BA%D0%BE%D0%B2'"},
                      EncodedName{"Tom & Jerry", "'Tom+%26+Jerry'"}, EncodedName{"O'Brien", "'O%27Brien'"},
                      EncodedName{"O'Brien", "%27O%27Brien%27"}, EncodedName{"Ptah", "'Ptah'"}));

// One request that must fail, with its expected status. The text in what becomes the name of the
// test case, so two cases need different texts.
struct Refusal {
    std::string what;
    std::string method;  // GET or POST
    std::string path;    // with query for GET
    std::string body;    // form for POST
    int status;
};

// Joins the fields without encoding them, so callers must encode values with special characters;
// otherwise an "&" or "+" would change the form itself.
std::string form(const std::string& name, const std::string& score, const std::string& campaign,
                 const std::string& id) {
    return "playerName=" + name + "&score=" + score + "&campaign=" + campaign + "&playerID=" + id;
}

const std::string kSend = "/kevrit-hs/send_score_kevrit.php";

// Lists requests that must be refused. The first block covers missing, repeated and malformed
// parameters, size, method and path; the loops after it vary one upload field each.
std::vector<Refusal> refusals() {
    std::vector<Refusal> r = {
        {"board without campaign", "GET", "/kevrit-hs/get_highscore_kevrit.php", "", 400},
        {"board campaign repeated", "GET", kBoard + "1&campaign=2", "", 400},
        {"position without player", "GET", kRegions + "?id=123456", "", 400},
        {"position without id", "GET", kRegions + "?player='Ani'", "", 400},
        {"position id too small", "GET", kRegions + "?player='Ani'&id=99999", "", 400},
        {"position empty name", "GET", kRegions + "?player=''&id=123456", "", 400},
        {"position bad escape", "GET", kRegions + "?player='%G1'&id=123456", "", 400},
        {"challenge without week", "GET", kChallenge + "?player='Ani'&id=123456", "", 400},
        {"challenge week far off", "GET", kChallenge + "?player='Ani'&id=123456&campaign=12020", "", 400},
        {"upload missing score", "POST", kSend, "playerName=Ani&campaign=1&playerID=123456", 400},
        {"upload missing name", "POST", kSend, "score=5&campaign=1&playerID=123456", 400},
        {"upload repeated score", "POST", kSend, form("Ani", "5", "1", "123456") + "&score=4", 400},
        {"upload too large", "POST", kSend, form(std::string(5000, 'a'), "5", "1", "123456"), 413},
        {"upload by GET", "GET", kSend + "?" + form("Ani", "5", "1", "123456"), "", 405},
        {"unknown script", "GET", "/kevrit-hs/other.php", "", 404},
    };
    // Every field check of an upload, one bad value at a time.
    const std::pair<std::string, std::string> badCampaigns[] = {
        {"9", "region past 8"},     {"-1", "negative"},  {"03", "leading zero"},
        {"abc", "not a number"},    {"", "empty"},       {"542026", "week 54"},
        {"2026", "no week"},        {"02026", "week 0"}, {"522024", "two years back"},
        {"522028", "two years on"}, {"1.5", "fraction"}, {"3 ", "trailing blank"},
    };
    // The other three fields hold valid values, so a 400 can come from the campaign alone. The
    // same holds for the loops over scores, ids and names below.
    for (const auto& [v, why] : badCampaigns)
        r.push_back({"campaign " + why, "POST", kSend, form("Ani", "5", urlEncode(v), "123456"), 400});
    // The limits are tight on both sides: 0.99 fails here while 1 is accepted in
    // AcceptedEdgesOfEachCheck, and 1e8 itself is already too high. 1e400 does not fit a double,
    // and 4.9e-324 is about the smallest positive one.
    const std::pair<std::string, std::string> badScores[] = {
        {"0", "zero"},         {"-5", "negative"},       {"nan", "NaN"},
        {"inf", "infinite"},   {"1e8", "at the cap"},    {"abc", "text"},
        {"", "empty"},         {"5.5.5", "two points"},  {"0x10", "hex"},
        {"1e400", "overflow"}, {"4.9e-324", "denormal"}, {"0.99", "below a tenth"},
    };
    for (const auto& [v, why] : badScores)
        r.push_back({"score " + why, "POST", kSend, form("Ani", urlEncode(v), "1", "123456"), 400});
    // Valid ids have six digits, from 100000 to 999999, so the two numeric cases lie just outside.
    const std::pair<std::string, std::string> badIds[] = {
        {"99999", "below"}, {"1000000", "above"}, {"12345a", "text"}, {"0", "before the name entry"},
        {"", "empty"},
    };
    for (const auto& [v, why] : badIds)
        r.push_back({"player id " + why, "POST", kSend, form("Ani", "5", "1", urlEncode(v)), 400});
    // A semicolon or comma would break the reply lists, which use them as separators. The last
    // case has 17 letters in 34 bytes; together with the accepted name of 16 two-byte letters it
    // shows that letters are counted, not bytes. C2 80 and C2 9F are the first and last C1
    // controls in UTF-8.
    const std::pair<std::string, std::string> badNames[] = {
        {"", "empty"},
        {"   ", "blanks only"},
        {std::string(17, 'x'), "17 letters"},
        {"Ani;Bek", "semicolon"},
        {"Ani,Bek", "comma"},
        {"\xFF\xFE", "invalid UTF-8"},
        {"\xC0\xAF", "overlong UTF-8"},
        {"\xED\xA0\x80", "surrogate"},
        {"Ani\nBek", "newline"},
        {"Ani\xC2\x85", "C1 next line"},
        {"\xC2\x80x", "C1 first"},
        {"x\xC2\x9F", "C1 last"},
        {"Ani\x7F", "delete"},
        {"<size=70>HUGE", "rich text markup"},
        {"Ani>", "greater than"},
        {"\xC5\xA0\xC5\xA0\xC5\xA0\xC5\xA0\xC5\xA0\xC5\xA0\xC5\xA0\xC5\xA0\xC5\xA0\xC5\xA0\xC5\xA0\xC5\xA0"
         "\xC5\xA0"
         "\xC5\xA0\xC5\xA0\xC5\xA0\xC5\xA0",
         "17 two-byte letters"},
    };
    for (const auto& [v, why] : badNames)
        r.push_back({"name " + why, "POST", kSend, form(urlEncode(v), "5", "1", "123456"), 400});
    return r;
}

class ScoreServerRefusals : public ::testing::TestWithParam<Refusal> {};

// Each case starts its own server, so a board that is not empty can come from nothing but the
// request under test.
TEST_P(ScoreServerRefusals, AnsweredWithAnErrorStatusAndNothingStored) {
    TestServer server;
    const Refusal& c = GetParam();
    auto cli = server.client();
    auto res =
        c.method == "POST" ? cli.post(c.path, c.body, "application/x-www-form-urlencoded") : cli.get(c.path);
    // Checks first that a reply arrived at all, so that a lost connection is not reported as a
    // wrong status.
    ASSERT_TRUE(res) << c.what;
    EXPECT_EQ(res.status, c.status) << c.what;
    EXPECT_FALSE(res.body.empty()) << c.what;
    // Reads the store directly instead of asking over HTTP. Board 1 is where most of the bad
    // uploads were aimed.
    for (int board : {0, 1, kThisWeek})
        EXPECT_TRUE(server.store().top(board, 10).empty()) << c.what;
}

INSTANTIATE_TEST_SUITE_P(ScoreServerInputChecks, ScoreServerRefusals, ::testing::ValuesIn(refusals()),
                         [](const auto& info) { return caseName(info.param.what); });

// The body would be a valid upload; the content type alone makes the server answer 415.
TEST(ScoreServerEndpoints, UploadsNeedAFormBody) {
    TestServer server;
    auto res = server.client().post(kSend, form("Ani", "5", "1", "123456"), "text/plain");
    ASSERT_TRUE(res);
    EXPECT_EQ(res.status, 415);
}

// The counterpart of the refusals: values just inside the limits must pass and be stored in their
// cleaned form.
TEST(ScoreServerEndpoints, AcceptedEdgesOfEachCheck) {
    TestServer server;
    // A comma decimal point (the client's culture), the week of New Year under the next calendar year,
    // a name of 16 two-byte letters after trimming, and the id bounds.
    EXPECT_EQ(server.upload("  Hatšepsut  ", "1234,5", "1", "100000"), 200);
    EXPECT_EQ(server.upload("ŠŠŠŠŠŠŠŠŠŠŠŠŠŠŠŠ", "1.2345E+07", "532027", "999999"), 200);
    EXPECT_EQ(server.upload("Year back", "10", "12025", "123456"), 200);
    // The lowest score, and the letters on either side of the C1 block (U+007E, U+00A0, U+00A1).
    EXPECT_EQ(server.upload("~\xC2\xA0\xC2\xA1", "1", "2", "123456"), 200);
    // The no-break space U+00A0 comes right after the C1 block and is kept as part of the name.
    EXPECT_EQ(server.get(kBoard + "2").second, "~\xC2\xA0\xC2\xA1;1;123456,");
    // The blanks around the name are trimmed, and 1234,5 is read as 1234.5 and shown rounded up as
    // 1235.
    EXPECT_EQ(server.get(kBoard + "1").second, "Hatšepsut;1235;100000,");
    // The exponent form 1.2345E+07 is written out in full as 12345000.
    EXPECT_EQ(server.get(kBoard + "532027").second, "ŠŠŠŠŠŠŠŠŠŠŠŠŠŠŠŠ;12345000;999999,");
}

// Uses a manual clock, so the refill is exact and the test does not sleep. The burst of 3 is spent
// by the first three uploads and the fourth gets 429.
TEST(ScoreServerEndpoints, UploadsBeyondTheBurstAreRefusedUntilTokensRefill) {
    ManualClock time;
    TestServerConfig config;
    config.clock = time.clock();
    config.options.uploadRate = 2;
    config.options.uploadBurst = 3;
    TestServer server(std::move(config));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(server.upload("Ani", "50", "1", "123456"), 200) << i;
    EXPECT_EQ(server.upload("Ani", "50", "1", "123456"), 429);
    EXPECT_EQ(server.get(kBoard + "1").first, 200);  // reads are not limited
    // Half a second at 2 tokens a second gives back exactly one token, so the next upload passes
    // and the one after it is refused.
    time.advance(std::chrono::milliseconds(500));
    EXPECT_EQ(server.upload("Ani", "40", "1", "123456"), 200);
    EXPECT_EQ(server.upload("Ani", "30", "1", "123456"), 429);
    // The refused 30 would have been the best score, so a stored 40 proves that a 429 leaves the
    // board alone.
    EXPECT_EQ(server.get(kBoard + "1").second, "Ani;40;123456,");
}

TEST(ScoreServerEndpoints, RequestLogHoldsNoNameAndNoQuery) {
    TestServerConfig config;
    // Must come before the options are moved into the server, because it sets up the capture in
    // them.
    const auto lines = captureLog(config.options);
    {
        // The inner scope ends the server before the lines are read: a worker logs after it has
        // answered, so the last line could otherwise still be missing.
        TestServer server(std::move(config));
        ASSERT_EQ(server.upload("Secretive", "50", "1", "123456"), 200);
        ASSERT_EQ(server.get(regionsQuery("Secretive", 123456)).first, 200);
        ASSERT_EQ(server.get(kBoard + "99").first, 400);
    }
    // Each worker logs after it answered, so lines of back-to-back requests may come in either order.
    ASSERT_EQ(lines->size(), 3u);
    // Counts matching lines instead of comparing positions, as the order of the lines is not
    // fixed.
    const auto logged = [&](const std::string& part) {
        return std::count_if(lines->begin(), lines->end(),
                             [&](const std::string& line) { return line.find(part) != std::string::npos; });
    };
    EXPECT_EQ(logged(" POST /kevrit-hs/send_score_kevrit.php 200 "), 1);
    EXPECT_EQ(logged(" GET /kevrit-hs/get_player_position_kevrit.php 200 "), 1);
    EXPECT_EQ(logged(" GET /kevrit-hs/get_highscore_kevrit.php 400 "), 1);
    for (const auto& line : *lines) {
        EXPECT_EQ(line.find("Secretive"), std::string::npos) << line;
        // A question mark would mean that the query string was logged, and the player's name and
        // id travel in it.
        EXPECT_EQ(line.find('?'), std::string::npos) << line;
        EXPECT_EQ(line.find("123456"), std::string::npos) << line;
    }
}

}  // namespace
}  // namespace kemet::scores::test

namespace kemet::scores::test {
namespace {

// A second server on a port in use must fail at bind() with ServerError. It has a store of its
// own, so the port is the one thing the two servers compete for.
TEST(ScoreServerEndpoints, ASecondServerCannotShareThePort) {
    TestServer first;
    TempDir dir;
    SqliteStore store((dir.path() / "other.db").string());
    ScoreService service(store, Clock::fixedDay(kToday));
    ServerOptions options;
    options.listen = {"127.0.0.1", first.port()};
    HttpServer second(service, options);
    EXPECT_THROW(second.bind(), ServerError);
}

}  // namespace
}  // namespace kemet::scores::test

namespace kemet::scores::test {
namespace {

// Boards are read while uploads replace them; every reply must stay a well-formed list.
TEST(ScoreServerEndpoints, BoardRepliesStayWholeUnderConcurrentUploads) {
    // One writer improves seven players' results over and over while four readers fetch the same
    // board and check the form of each reply.
    TestServer server;
    std::atomic<bool> writing{true};
    std::thread writer([&] {
        // The score drops by one with each upload, so each one beats its player's earlier result
        // and really changes the board.
        for (int i = 0; i < 300; ++i)
            server.upload("w" + std::to_string(i % 7), std::to_string(5000 - i), "2",
                          std::to_string(100000 + i % 7));
        writing = false;
    });
    std::vector<std::thread> readers;
    std::atomic<int> bad{0};
    for (int r = 0; r < 4; ++r) {
        readers.emplace_back([&] {
            // Each reader has its own client, so no connection is shared between threads.
            auto cli = server.client();
            while (writing) {
                auto res = cli.get(kBoard + "2");
                if (!res || res.status != 200) {
                    ++bad;
                    continue;
                }
                // Walks the entries from comma to comma. A whole entry has exactly two semicolons
                // and starts with the "w" of the names above.
                std::size_t start = 0;
                for (std::size_t end; (end = res.body.find(',', start)) != std::string::npos;
                     start = end + 1) {
                    const std::string entry = res.body.substr(start, end - start);
                    if (std::count(entry.begin(), entry.end(), ';') != 2 || !entry.starts_with("w")) ++bad;
                }
                // After the last comma nothing may be left, so a reply cut off inside an entry
                // counts as bad. An empty body passes, since a reader may come before the first
                // upload.
                if (start != res.body.size()) ++bad;
            }
        });
    }
    // The writer is joined first because the readers loop until it clears the flag.
    writer.join();
    for (auto& t : readers)
        t.join();
    EXPECT_EQ(bad.load(), 0);
    const std::string last = server.get(kBoard + "2").second;
    // Seven players wrote, so seven entries must remain however many uploads each of them sent.
    EXPECT_EQ(std::count(last.begin(), last.end(), ','), 7);
}

}  // namespace
}  // namespace kemet::scores::test

namespace kemet::scores::test {
namespace {

// Behind a balancer every upload comes from its address; the header names the player's.
TEST(ScoreServerEndpoints, RateLimitFollowsTheForwardedAddressWhenConfigured) {
    // The clock stands still and the burst is 1, so each address has one upload for the whole
    // test. A 200 therefore means an address not counted before, and a 429 one that is already
    // spent.
    ManualClock time;
    TestServerConfig config;
    config.clock = time.clock();
    config.options.uploadRate = 1;
    config.options.uploadBurst = 1;
    config.options.clientAddressHeader = "X-Forwarded-For";
    TestServer server(std::move(config));
    // Sends the same upload each time with another header value, so a different status can come
    // from the forwarded address alone.
    const auto send = [&](const std::string& forwarded) {
        return server.client()
            .post("/kevrit-hs/send_score_kevrit.php", form("Ani", "50", "1", "123456"),
                  "application/x-www-form-urlencoded", {{"X-Forwarded-For", forwarded}})
            .status;
    };
    EXPECT_EQ(send("203.0.113.7"), 200);
    EXPECT_EQ(send("203.0.113.7"), 429);
    EXPECT_EQ(send("203.0.113.8"), 200);
    // Only the last hop counts: a client cannot dodge the limit by claiming other addresses first.
    EXPECT_EQ(send("198.51.100.1, 203.0.113.8"), 429);
    // Nor by a line of its own beside the balancer's: the last entry over all lines counts.
    const auto sendLines = [&](const client::Headers& lines) {
        return server.client()
            .post("/kevrit-hs/send_score_kevrit.php", form("Ani", "50", "1", "123456"),
                  "application/x-www-form-urlencoded", lines)
            .status;
    };
    // The last line names the first player's address, whose single upload is spent, so the unused
    // address before it does not help.
    EXPECT_EQ(sendLines({{"X-Forwarded-For", "198.51.100.77"}, {"X-Forwarded-For", "203.0.113.7"}}), 429);
    // The last entry of the second line is new and decides, although the first line names a spent
    // address. The lower-case header name counts as the same header.
    EXPECT_EQ(sendLines({{"X-Forwarded-For", "203.0.113.7"}, {"x-forwarded-for", "203.0.113.9, 10.0.0.1"}}),
              200);
    // The previous request spent this last address, so it is refused now, with the header name in
    // capitals as well.
    EXPECT_EQ(sendLines({{"X-Forwarded-For", "198.51.100.78"}, {"X-FORWARDED-FOR", "10.0.0.1"}}), 429);
}

}  // namespace
}  // namespace kemet::scores::test
