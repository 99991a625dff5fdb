#include <palette/LinkPolicy.h>

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

namespace {

struct LinkCase {
    std::string message;
    std::optional<std::string> opened;
};

void PrintTo(const LinkCase& value, std::ostream* out) { *out << ::testing::PrintToString(value.message); }

class LinkPolicy : public ::testing::TestWithParam<LinkCase> {};

TEST_P(LinkPolicy, OpensOnlyAbsoluteWebLinks) { EXPECT_EQ(trelvik::acceptLink(GetParam().message), GetParam().opened); }

const std::optional<std::string> none;

INSTANTIATE_TEST_SUITE_P(
    Accepted, LinkPolicy,
    ::testing::Values(
        LinkCase{"\"https://example.com/x\"", "https://example.com/x"},
        LinkCase{"https://example.com/x", "https://example.com/x"},
        LinkCase{"'https://example.com/a'", "https://example.com/a"},
        LinkCase{" \t\"https://example.com/a\"\r\n", "https://example.com/a"},
        LinkCase{"\f\"https://example.com/a\"\f", "https://example.com/a"},
        LinkCase{"\"http://example.com\"", "http://example.com"},
        LinkCase{"\"HTTPS://Example.com/A?b=1&c=2#frag\"", "HTTPS://Example.com/A?b=1&c=2#frag"},
        LinkCase{"\"https://example.com:8443/p\"", "https://example.com:8443/p"},
        LinkCase{"\"https://example.com:65535/\"", "https://example.com:65535/"},
        LinkCase{"\"https://example.com:/\"", "https://example.com:/"},
        LinkCase{"\"https://example.com./\"", "https://example.com./"},
        LinkCase{"\"https://user@example.com/\"", "https://user@example.com/"},
        LinkCase{"\"https://user:pw@example.com/\"", "https://user:pw@example.com/"},
        LinkCase{"\"https://a@b@example.com/\"", "https://a@b@example.com/"},
        LinkCase{"\"https://www.trelvik.cz/kurzy/české-ř\"", "https://www.trelvik.cz/kurzy/české-ř"},
        LinkCase{"\"https://example.com/%22q%20\"", "https://example.com/%22q%20"},
        LinkCase{"\"https://example.com/100%\"", "https://example.com/100%"},
        // Names in any script, form and case, as pages write them and as a.href
        // serialises them; whether a name exists is the browser's call.
        LinkCase{"\"https://příklad.cz/\"", "https://příklad.cz/"},
        LinkCase{"\"https://xn--pklad-zsa96e.cz/\"", "https://xn--pklad-zsa96e.cz/"},
        LinkCase{"\"https://XN--PKLAD-ZSA96E.cz/\"", "https://XN--PKLAD-ZSA96E.cz/"},
        LinkCase{"\"https://ελληνικά.gr/\"", "https://ελληνικά.gr/"},
        LinkCase{"\"https://xn--hxargifdar.gr/\"", "https://xn--hxargifdar.gr/"},
        LinkCase{"\"https://xn--80aa2annq7l.xn--j1amh/\"", "https://xn--80aa2annq7l.xn--j1amh/"},
        LinkCase{"\"https://київ.укр/\"", "https://київ.укр/"}, LinkCase{"\"https://КИЇВ.укр/\"", "https://КИЇВ.укр/"},
        LinkCase{"\"https://xn--b1alf1j.xn--j1amh/\"", "https://xn--b1alf1j.xn--j1amh/"},
        LinkCase{"\"https://ђеј.rs/\"", "https://ђеј.rs/"}, LinkCase{"\"https://ЂЕЈ.rs/\"", "https://ЂЕЈ.rs/"},
        LinkCase{"\"https://İstanbul.tr/\"", "https://İstanbul.tr/"},
        LinkCase{"\"https://xn--istanbul-o0e.tr/\"", "https://xn--istanbul-o0e.tr/"},
        LinkCase{"\"https://xn--ar-kla13i.ro/\"", "https://xn--ar-kla13i.ro/"},
        LinkCase{"\"https://việtnam.vn/\"", "https://việtnam.vn/"},
        LinkCase{"\"https://xn--vitnam-jk8b.vn/\"", "https://xn--vitnam-jk8b.vn/"},
        LinkCase{"\"https://xn--r8jz45g.jp/\"", "https://xn--r8jz45g.jp/"},
        LinkCase{"\"https://xn--3e0b707e.kr/\"", "https://xn--3e0b707e.kr/"},
        LinkCase{"\"https://例子.测试/\"", "https://例子.测试/"},
        LinkCase{"\"https://sub_domain.example.com/\"", "https://sub_domain.example.com/"},
        LinkCase{"\"https://a..b/\"", "https://a..b/"}, LinkCase{"\"https://.a/\"", "https://.a/"},
        LinkCase{"\"http://a!$&()*+,;=~b.com/\"", "http://a!$&()*+,;=~b.com/"},
        // Decided: open. A browser refuses these malformed or mapped punycode labels
        // itself (an error page of its own), and no other host can be read from them.
        LinkCase{"\"https://xn--efa.com/\"", "https://xn--efa.com/"},
        LinkCase{"\"https://xn--rfa.com/\"", "https://xn--rfa.com/"},
        LinkCase{"\"https://xn--a.com/\"", "https://xn--a.com/"},
        // Addresses in every form a browser reads.
        LinkCase{"\"http://127.0.0.1:8080/x\"", "http://127.0.0.1:8080/x"},
        LinkCase{"\"http://0x7f.1/\"", "http://0x7f.1/"}, LinkCase{"\"http://0X7F.1/\"", "http://0X7F.1/"},
        LinkCase{"\"http://0x.0x.0/\"", "http://0x.0x.0/"},
        LinkCase{"\"http://255.255.255.255/\"", "http://255.255.255.255/"},
        LinkCase{"\"http://1.2.3.0377/\"", "http://1.2.3.0377/"}, LinkCase{"\"http://1.0x100/\"", "http://1.0x100/"},
        LinkCase{"\"http://017700000001/\"", "http://017700000001/"},
        LinkCase{"\"http://4294967295/\"", "http://4294967295/"},
        LinkCase{"\"https://[2001:db8::7]/\"", "https://[2001:db8::7]/"},
        LinkCase{"\"https://[::1]:8080/\"", "https://[::1]:8080/"},
        LinkCase{"\"https://[::ffff:192.0.2.1]/\"", "https://[::ffff:192.0.2.1]/"},
        LinkCase{"\"https://[1:2:3:4:5:6:7:8]/\"", "https://[1:2:3:4:5:6:7:8]/"},
        LinkCase{"\"https://[1:2:3:4:5:6:7::]/\"", "https://[1:2:3:4:5:6:7::]/"},
        // Legal in a page's href, unsafe raw: encoded after the host and in the user
        // info, one each.
        LinkCase{"\"https://example.com/a|b\"", "https://example.com/a%7Cb"},
        LinkCase{"\"https://example.com/a^b\"", "https://example.com/a%5Eb"},
        LinkCase{"\"https://example.com/a{b\"", "https://example.com/a%7Bb"},
        LinkCase{"\"https://example.com/a}b\"", "https://example.com/a%7Db"},
        LinkCase{"\"https://example.com/a`b\"", "https://example.com/a%60b"},
        LinkCase{"\"https://example.com/?q=<b>\"", "https://example.com/?q=%3Cb%3E"},
        LinkCase{"\"https://example.com#|\"", "https://example.com#%7C"},
        LinkCase{"\"https://en.wikipedia.org/wiki/Ender's_Game\"", "https://en.wikipedia.org/wiki/Ender%27s_Game"},
        LinkCase{"'https://example.com/#it's'", "https://example.com/#it%27s"},
        LinkCase{"https://example.com/#it'", "https://example.com/#it%27"},
        LinkCase{"\"https://example.com/?q=\\x\"", "https://example.com/?q=%5Cx"},
        LinkCase{"\"https://example.com/#a\\b?\\\"", "https://example.com/#a%5Cb?%5C"},
        LinkCase{"\"https://us|er@example.com/\"", "https://us%7Cer@example.com/"},
        LinkCase{"\"https://us'er:p{w`<>@example.com/\"", "https://us%27er:p%7Bw%60%3C%3E@example.com/"},
        LinkCase{"\"https://u^}@example.com/\"", "https://u%5E%7D@example.com/"}));

INSTANTIATE_TEST_SUITE_P(
    Rejected, LinkPolicy,
    ::testing::Values(
        LinkCase{"", none}, LinkCase{"\"", none}, LinkCase{"\"\"", none}, LinkCase{"x", none},
        // Quotes that do not pair.
        LinkCase{"\"https://example.com/'", none}, LinkCase{"'https://example.com/\"", none},
        LinkCase{"\"https://example.com/", none}, LinkCase{"https://example.com/\"", none},
        // Other schemes.
        LinkCase{"\"file:///C:/Windows/System32/calc.exe\"", none}, LinkCase{"\"javascript:alert(1)\"", none},
        LinkCase{"\"data:text/html,hi\"", none}, LinkCase{"\"mailto:x@example.cz\"", none},
        LinkCase{"\"tel:+420123456789\"", none}, LinkCase{"\"ftp://example.com/\"", none},
        LinkCase{"\"\\\\\\\\server\\\\share\\\\x.exe\"", none}, LinkCase{"\"C:\\\\Windows\\\\x.exe\"", none},
        LinkCase{"\"calc.exe\"", none}, LinkCase{"\"https:example.com\"", none},
        // No host, or one no browser reads as a host.
        LinkCase{"\"https://\"", none}, LinkCase{"\"https:///path\"", none}, LinkCase{"\"https://:80/\"", none},
        LinkCase{"\"https://user@/\"", none}, LinkCase{"\"https://example.com:8o/\"", none},
        LinkCase{"\"https://example.com:99999/\"", none}, LinkCase{"\"https://example.com:65536/\"", none},
        LinkCase{"\"HTTPS://E%XAMPLE.COM/\"", none}, LinkCase{"\"https://e%78ample.com/\"", none},
        LinkCase{"\"https://]example.com/a\"", none}, LinkCase{"\"https://ex[ample.com/\"", none},
        LinkCase{"\"http://1.2.3-.4/\"", none}, LinkCase{"\"http://1*1.2.3.4/\"", none},
        LinkCase{"\"http://256.0.0.1/\"", none}, LinkCase{"\"http://1.2.3.4.5/\"", none},
        LinkCase{"\"http://09.1.1.1/\"", none}, LinkCase{"\"http://1.09/\"", none},
        LinkCase{"\"http://1.2.3.256/\"", none}, LinkCase{"\"http://4294967296/\"", none},
        LinkCase{"\"http://1.0x1000000/\"", none}, LinkCase{"\"http://a.0x1/\"", none},
        LinkCase{"\"http://a.0x/\"", none}, LinkCase{"\"https://[]/\"", none}, LinkCase{"\"https://[::1/\"", none},
        LinkCase{"\"https://[::1]x/\"", none}, LinkCase{"\"https://[1:2:3:4:5:6:7:8:9]/\"", none},
        LinkCase{"\"https://[1::3:4:5:6:7:8:9]/\"", none}, LinkCase{"\"https://[::2:3:4:5:6:7:8:9]/\"", none},
        LinkCase{"\"https://[1:2:3:4:5:6:7:8::]/\"", none}, LinkCase{"\"https://[1::2::3]/\"", none},
        LinkCase{"\"https://[::1.2.3]/\"", none}, LinkCase{"\"https://[::01.2.3.4]/\"", none},
        LinkCase{"\"https://[fe80::1%25eth0]/\"", none},
        // Characters that cannot stand in a host, nor be encoded there: one each.
        LinkCase{"\"https://exa|mple.com/\"", none}, LinkCase{"\"https://exa^mple.com/\"", none},
        LinkCase{"\"https://exa{mple.com/\"", none}, LinkCase{"\"https://exa}mple.com/\"", none},
        LinkCase{"\"https://exa`mple.com/\"", none}, LinkCase{"\"https://exa<mple.com/\"", none},
        LinkCase{"\"https://exa>mple.com/\"", none}, LinkCase{"\"https://it's.example.com/\"", none},
        // A backslash where a browser reads it as '/': another authority, or another path.
        LinkCase{"\"https://evil.example\\\\@example.com/\"", none}, LinkCase{"\"https://example.com\\\\x\"", none},
        LinkCase{"\"https://example.com/a\\\\b\"", none}, LinkCase{"\"https://us\\\\er@example.com/\"", none},
        // Refused anywhere: white space, double quotes, controls.
        LinkCase{"\"https://exa mple.com/\"", none}, LinkCase{"\"https://example.com/a\" --x \"b\"", none},
        LinkCase{"\"https://example.com/\"x\"", none}, LinkCase{"\"https://example.com/ x\"", none},
        LinkCase{"\"https://example.com/?q= x\"", none}, LinkCase{"\"https://example.com/\tx\"", none},
        LinkCase{"\"https://example.com/\nx\"", none}, LinkCase{"\"https://example.com/\rx\"", none},
        LinkCase{"\"https://example.com/\fx\"", none}, LinkCase{"\"https://us er@example.com/\"", none},
        LinkCase{std::string("\"https://example.com/\0x\"", 24), none}, LinkCase{"\"https://example.com/\x01x\"", none},
        LinkCase{"\"https://example.com/\x1Fx\"", none}, LinkCase{"\"https://example.com/\x7Fx\"", none},
        // Invisible or reordering characters, one of each kind, and in the host.
        LinkCase{"\"https://example.com/\xC2\x85x\"", none}, // C1 control
        LinkCase{"\"https://example.com/\xC2\xA0x\"", none}, // no-break space
        LinkCase{"\"https://example.com/\xC2\xADx\"", none}, // soft hyphen
        LinkCase{"\"https://exa\xC2\xADmple.com/\"", none},  // soft hyphen in the host
        LinkCase{"\"https://example.com/\xCD\x8Fx\"", none}, // combining grapheme joiner
        LinkCase{"\"https://a.com/?q=\xD8\x9C\"", none},     // Arabic letter mark
        LinkCase{"\"https://ex\xD8\x9C"
                 "ample.com/\"",
                 none},                                          // Arabic letter mark in the host
        LinkCase{"\"https://example.com/\xE1\x85\x9Fx\"", none}, // Hangul filler
        LinkCase{"\"https://example.com/\xE1\x9A\x80x\"", none}, // ogham space
        LinkCase{"\"https://example.com/\xE1\xA0\x8Ex\"", none}, // Mongolian vowel separator
        LinkCase{"\"https://example.com/\xE2\x80\x8Bx\"", none}, // zero-width space
        LinkCase{"\"https://example.com/\xE2\x80\x8Ex\"", none}, // left-to-right mark
        LinkCase{"\"https://example.com/\xE2\x80\xA8x\"", none}, // line separator
        // NOLINTNEXTLINE(misc-misleading-bidirectional): the isolate is what is tested
        LinkCase{"\"https://example.com/\xE2\x81\xA6x\"", none},     // isolate
        LinkCase{"\"https://example.com/\xE3\x80\x80x\"", none},     // ideographic space
        LinkCase{"\"https://example.com/\xE3\x85\xA4x\"", none},     // Hangul filler
        LinkCase{"\"https://example.com/\xEF\xBB\xBFx\"", none},     // byte-order mark
        LinkCase{"\"https://example.com/\xEF\xBE\xA0x\"", none},     // halfwidth Hangul filler
        LinkCase{"\"https://example.com/\xEF\xBF\xB9x\"", none},     // interlinear annotation
        LinkCase{"\"https://example.com/\xF3\xA0\x80\x81x\"", none}, // language tag
        // NOLINTNEXTLINE(misc-misleading-bidirectional): the override is what is tested
        LinkCase{"\"https://example.com/\xE2\x80\xAEx\"", none}, // right-to-left override
        // Not UTF-8.
        LinkCase{"\"https://example.com/\xFF\"", none}, LinkCase{"\"https://example.com/\xC4\"", none},
        LinkCase{"\"https://ex\xC4.com/\"", none}, LinkCase{"\"https://example.com/\xED\xA0\x80\"", none},
        LinkCase{"\"https://example.com/\xC0\xAF\"", none}));

TEST(LinkPolicyLength, AtMost2048Characters)
{
    const std::string prefix = "https://example.com/";
    const std::string longest = prefix + std::string(2048 - prefix.size(), 'a');
    EXPECT_EQ(trelvik::acceptLink("\"" + longest + "\""), longest);
    EXPECT_EQ(trelvik::acceptLink("\"" + longest + "a\""), none);
    // Characters, not bytes: 2048 characters of which many are two-byte letters.
    std::string czech = prefix;
    while (czech.size() < prefix.size() + 2 * (2048 - prefix.size())) {
        czech += "\xC5\x99";
    }
    EXPECT_EQ(trelvik::acceptLink(czech), czech);
    EXPECT_EQ(trelvik::acceptLink(czech + "a"), none);
    // The limit holds for what is opened: an encoded character counts as its three.
    const std::string encodable = prefix + std::string(2048 - prefix.size() - 3, 'a') + "|";
    EXPECT_EQ(trelvik::acceptLink(encodable), encodable.substr(0, encodable.size() - 1) + "%7C");
    EXPECT_EQ(trelvik::acceptLink(encodable + "|"), none);
    // UTF-16 units, as the shell gets them: a letter beyond the BMP counts as its two.
    std::string beyond = prefix;
    while (beyond.size() < prefix.size() + 4 * ((2048 - prefix.size()) / 2)) {
        beyond += "\xF0\x9F\x98\x80";
    }
    EXPECT_EQ(trelvik::acceptLink(beyond), beyond);
    EXPECT_EQ(trelvik::acceptLink(beyond + "\xF0\x9F\x98\x80"), none);
}

std::string utf8(char32_t cp)
{
    std::string out;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
    return out;
}

// Every code point of the invisible list is refused, in the path and in the host, and the code
// points just outside each of its ranges open.
TEST(LinkPolicyInvisible, EveryListedCodePointIsRefusedAndItsNeighboursOpen)
{
    struct Range {
        char32_t first;
        char32_t last;
    };
    const std::vector<Range> invisible{
        {0x80, 0xA0},     {0xAD, 0xAD},     {0x34F, 0x34F},   {0x61C, 0x61C},   {0x115F, 0x1160},  {0x1680, 0x1680},
        {0x17B4, 0x17B5}, {0x180B, 0x180F}, {0x2000, 0x200F}, {0x2028, 0x202F}, {0x205F, 0x206F},  {0x3000, 0x3000},
        {0x3164, 0x3164}, {0xFEFF, 0xFEFF}, {0xFFA0, 0xFFA0}, {0xFFF9, 0xFFFB}, {0xE0000, 0xE007F}};
    const auto listed = [&](char32_t cp) {
        return std::any_of(invisible.begin(), invisible.end(),
                           [cp](const Range& r) { return cp >= r.first && cp <= r.last; });
    };
    for (const Range& range : invisible) {
        for (char32_t cp = range.first; cp <= range.last; ++cp) {
            EXPECT_EQ(trelvik::acceptLink("\"https://example.com/a" + utf8(cp) + "b\""), none)
                << std::hex << static_cast<std::uint32_t>(cp);
            EXPECT_EQ(trelvik::acceptLink("\"https://exa" + utf8(cp) + "mple.com/\""), none)
                << std::hex << static_cast<std::uint32_t>(cp);
        }
        for (const char32_t neighbour : {range.first - 1, range.last + 1}) {
            if (neighbour < 0xA0 || listed(neighbour)) {
                continue; // an ASCII control, or itself listed
            }
            const std::string link = "https://example.com/a" + utf8(neighbour) + "b";
            EXPECT_EQ(trelvik::acceptLink("\"" + link + "\""), link)
                << std::hex << static_cast<std::uint32_t>(neighbour);
        }
    }
}

// The limit is 2,048 UTF-16 units as opened, whatever the width of the characters in UTF-8
// (1 to 4 bytes; beyond the BMP two units), with or without user info (its '@' counts).
TEST(LinkPolicyLength, LimitHoldsForEveryUtf8WidthAndWithUserInfo)
{
    for (const std::string prefix : {"https://example.com/", "https://u@example.com/", "https://u:p@example.com/"}) {
        for (const char32_t letter : {U'a', U'ř', U'中', U'\U00010000', U'\U0001F600', U'\U0010FFFD'}) {
            const std::size_t units = letter >= 0x10000 ? 2 : 1;
            std::string longest = prefix;
            std::size_t length = prefix.size();
            while (length + units <= 2048) {
                longest += utf8(letter);
                length += units;
            }
            longest.append(2048 - length, 'a');
            EXPECT_EQ(trelvik::acceptLink("\"" + longest + "\""), longest)
                << prefix << " " << std::hex << static_cast<std::uint32_t>(letter);
            EXPECT_EQ(trelvik::acceptLink("\"" + longest + "a\""), none)
                << prefix << " " << std::hex << static_cast<std::uint32_t>(letter);
        }
    }
}

} // namespace
