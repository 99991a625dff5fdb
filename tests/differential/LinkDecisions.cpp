// Prints the link check's decisions for the differential test against a browser's URL parser:
// every file given (the fuzz corpus), the messages of every --messages file (one JSON string a
// line), and, unless --no-generated, a few thousand messages made from seed links by inserting,
// deleting and doubling URL-special characters, letters and digits, from a fixed seed. One JSON
// line per message ({"message":…,"opened":… or null,"utf8":…}), then a summary line.
#include <palette/LinkPolicy.h>

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr std::array seeds{
    "https://www.trelvik.cz/kurzy/začátky",
    "http://example.com:8080/a/b?c=d#e",
    "https://user:pw@příklad.cz/x",
    "HTTPS://EXAMPLE.COM./A",
    "https://a-b.c-d.cz/é?ř=ž#ů",
    "http://127.0.0.1/",
    "http://0x7f.0.0.1:80/",
    "http://192.168.0.1:65535/p",
    "https://[2001:db8::7]:443/p?q",
    "https://[::ffff:192.0.2.1]/",
    "https://[1:2:3:4:5:6:7:8]/",
    "https://example.com/a|b^c{d}e`f<g>h",
    "https://xn--pklad-zsa96e.cz/",
    "https://shop.example.com/cart?id=42&q=%20x#top",
    "http://localhost/",
    "https://10.0.0.1.example.com/",
    // Names in many scripts, as pages write them (a.href forms are made from them by the test).
    "https://ελληνικά.gr/a",
    "https://україна.укр/",
    "https://КИЇВ.укр/",
    "https://ђеј.rs/",
    "https://știință.ro/",
    "https://việtnam.vn/",
    "https://مثال.إختبار/",
    "https://דוגמה.טעסט/",
    "https://उदाहरण.परीक्षा/",
    "https://ตัวอย่าง.ไทย/",
    "https://ドメイン.テスト/",
    "https://실례.테스트/",
    "https://例子.测试/",
    "https://İstanbul.tr/",
    "https://sub_domain.example.com/",
    // Characters a.href keeps raw.
    "https://en.wikipedia.org/wiki/Ender's_Game",
    "https://example.com/?q=\\x#it's",
    "https://us'er:p|w@example.com/",
};

// Characters the mutations insert, each one unit (Czech letters are two bytes).
const std::vector<std::string>& alphabet()
{
    static const std::vector<std::string> units = [] {
        std::vector<std::string> all;
        for (const char c : std::string(":/?#[]@!$&'()*+,;=%.-_~|^{}`<>\"\\ ")) {
            all.emplace_back(1, c);
        }
        for (const char* letter : {"ě", "š", "č", "ř", "ž", "ý", "á", "í", "é", "ů", "ú",  "ť",  "ď",  "ň", "Ř",
                                   "Ž", "ά", "Ї", "ї", "ș", "ệ", "ي", "ש", "क", "ไ", "ド", "실", "例", "İ"}) {
            all.emplace_back(letter);
        }
        for (char digit = '0'; digit <= '9'; ++digit) {
            all.emplace_back(1, digit);
        }
        return all;
    }();
    return units;
}

std::string mutate(std::string text, std::mt19937& random)
{
    const auto pick = [&](std::size_t bound) {
        return std::uniform_int_distribution<std::size_t>(0, bound - 1)(random);
    };
    const std::size_t mutations = 1 + pick(3);
    for (std::size_t m = 0; m < mutations; ++m) {
        const std::size_t at = pick(text.size() + 1);
        switch (pick(3)) {
        case 0:
            text.insert(at, alphabet()[pick(alphabet().size())]);
            break;
        case 1:
            if (at < text.size()) {
                text.erase(at, 1);
            }
            break;
        default:
            if (at < text.size()) {
                text.insert(at, 1, text[at]);
            }
            break;
        }
    }
    return text;
}

std::string wrap(const std::string& link, std::mt19937& random)
{
    switch (std::uniform_int_distribution<int>(0, 9)(random)) {
    case 0:
    case 1:
    case 2:
    case 3:
        return "\"" + link + "\"";
    case 4:
    case 5:
        return "'" + link + "'";
    case 6:
        return " \"" + link + "\"\r\n";
    case 7:
        return "\"" + link + "'";
    default:
        return link;
    }
}

std::string readFile(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

namespace {

int printDecisions(int argc, char** argv)
{
    std::vector<std::string> messages;
    bool generated = true;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--no-generated") {
            generated = false;
        } else if (argument == "--messages" && i + 1 < argc) {
            std::ifstream in(argv[++i], std::ios::binary);
            for (std::string line; std::getline(in, line);) {
                messages.push_back(nlohmann::json::parse(line).get<std::string>());
            }
        } else if (std::filesystem::is_directory(argument)) {
            for (const auto& entry : std::filesystem::directory_iterator(argument)) {
                messages.push_back(readFile(entry.path()));
            }
        } else {
            messages.push_back(readFile(argument));
        }
    }
    if (generated) {
        std::mt19937 random(20261209U);
        for (const char* seed : seeds) {
            messages.push_back(wrap(seed, random));
        }
        for (int i = 0; i < 4000; ++i) {
            messages.push_back(wrap(mutate(seeds[random() % seeds.size()], random), random));
        }
    }

    std::size_t opened = 0;
    for (const std::string& message : messages) {
        const auto link = trelvik::acceptLink(message);
        opened += link ? 1 : 0;
        nlohmann::json line{{"message", message}, {"opened", link ? nlohmann::json(*link) : nlohmann::json()}};
        // Messages that are not UTF-8 are shown with U+FFFD, and said to be so.
        line["utf8"] = true;
        try {
            (void)line.dump();
        } catch (const nlohmann::json::type_error&) {
            line["utf8"] = false;
        }
        std::cout << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    }
    std::cout << nlohmann::json{{"messages", messages.size()}, {"opened", opened}}.dump() << '\n';
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    try {
        return printDecisions(argc, argv);
    } catch (const std::exception& error) {
        std::cerr << "link_decisions: " << error.what() << '\n';
        return 2;
    }
}
