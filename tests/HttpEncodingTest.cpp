// Form encoding and the URL form written to the log, which drops credentials and the query.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/services/Http.h"
#include "support/TestHttpServer.h"

namespace engine {
namespace {

using testsupport::DecodeForm;

TEST(HttpEncodingTest, UrlEncodeForm) {
    struct Case {
        const char* name;
        HttpFormFields fields;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"no fields", {}, ""},
        {"plain", {{"playerName", "Khufu"}}, "playerName=Khufu"},
        {"several in order", {{"b", "2"}, {"a", "1"}, {"c", "3"}}, "b=2&a=1&c=3"},
        {"empty value", {{"playerName", ""}, {"score", "0"}}, "playerName=&score=0"},
        {"space as %20", {{"name", "Ramesses II"}}, "name=Ramesses%20II"},
        {"unreserved kept", {{"k", "AZaz09-._~"}}, "k=AZaz09-._~"},
        {"reserved encoded", {{"k", "&=+%?#/;,'\""}}, "k=%26%3D%2B%25%3F%23%2F%3B%2C%27%22"},
        {"names encoded too", {{"a b&c", "d"}}, "a%20b%26c=d"},
        {"utf-8 bytes", {{"n", "Žofie ☥ кот"}}, "n=%C5%BDofie%20%E2%98%A5%20%D0%BA%D0%BE%D1%82"},
        {"control bytes", {{"n", std::string("a\nb\0c", 5)}}, "n=a%0Ab%00c"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(UrlEncodeForm(c.fields), c.expected);
        EXPECT_EQ(DecodeForm(c.expected), c.fields);
    }
}

TEST(HttpEncodingTest, UrlForLogDropsUserInfoAndQuery) {
    struct Case {
        const char* url;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"https://scores.example/kevrit-hs/get_highscore_kevrit.php?campaign=3",
         "https://scores.example/kevrit-hs/get_highscore_kevrit.php"},
        {"https://user:secret@scores.example:8443/a/b#top", "https://scores.example:8443/a/b"},
        {"http://user@host", "http://host"},
        {"http://host/path@with-at", "http://host/path@with-at"},
        {"no scheme?x=1", "no scheme"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(UrlForLog(c.url), c.expected);
    }
}

TEST(HttpEncodingTest, SchemesAreReadInAnyCase) {
    struct Case {
        const char* url;
        bool http, https;
    };
    const Case cases[] = {{"https://a.example/", true, true},
                          {"HTTPS://a.example/", true, true},
                          {"http://a.example/", true, false},
                          {"Http://a.example/", true, false},
                          {"ftp://a.example/", false, false},
                          {"https:/a.example/", false, false},
                          {"https", false, false},
                          {"", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(HasHttpScheme(c.url), c.http);
        EXPECT_EQ(HasHttpsScheme(c.url), c.https);
    }
}

}  // namespace
}  // namespace engine
