// The one checked reader of the host's JSON files, alone and through every
// format that reads with it: the same fault reads the same way everywhere,
// "PATH: what was expected".
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "core/CheckedJson.h"
#include "core/Diagnostics.h"
#include "core/HostError.h"
#include "core/Unicode.h"
#include "core/ResourceFile.h"
#include "format/DocumentError.h"
#include "format/DocumentReader.h"
#include "testing/TestHost.h"
#include "ui/ShortcutTable.h"

namespace {

using pagehost::Json;
using pagehost::JsonError;

// The message a reading throws, or "accepted".
std::string Fault(const std::function<void()>& read) {
    // Only std::exception is caught. Any other thrown type escapes Fault and fails the test.
    try {
        read();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "accepted";
}

TEST(CheckedJson, ParsingRefusesAFieldGivenTwiceByItsPathAndTextThatIsNoJson) {
    static const struct {
        const char* text;
        const char* fault;
    } cases[] = {
        {R"({"a": 1, "a": 2})", "a: the field appears twice"},
        {R"({"a": [{}, {"b": {"c": 1, "c": 1}}]})", "a[1].b.c: the field appears twice"},
        {R"([[], [{"x": 0, "x": 0}]])", "[1][0].x: the field appears twice"},
        {R"({"a": 1,})", "not a JSON document: "},
        {"", "not a JSON document: "},
        {R"({"a": 1} {"b": 2})", "not a JSON document: "},
    };
    for (const auto& c : cases) {
        const std::string fault = Fault([&] { pagehost::ParseCheckedJson(c.text); });
        // rfind(prefix, 0) == 0 means the fault starts with the expected text. Syntax faults are
        // matched only on their common prefix, since the parser's own detail follows it.
        EXPECT_EQ(fault.rfind(c.fault, 0), 0u) << c.text << " -> " << fault;
    }
    const Json kept = pagehost::ParseCheckedJson(R"({"b": 1, "a": 2})");
    // A sorted object would put "a" first. Getting "b" shows the parsed object keeps the keys in
    // file order.
    EXPECT_EQ(kept.begin().key(), "b") << "fields keep their file order";
}

TEST(CheckedJson, ShapesNameThePathAndWhatWasExpected) {
    using namespace pagehost;
    // "big" is 2^64 - 1. Read as a signed 64-bit integer it would become -1, which lies inside the
    // range -1 to 40, so the "unsigned past the range" case shows that such a value is refused
    // rather than wrapped.
    const Json value = Json::parse(R"({"o": {"k": 1, "extra": 2}, "s": "", "n": 1.5, "i": 41,
                                        "b": "yes", "a": {}, "big": 18446744073709551615})");
    static const struct {
        const char* name;
        std::function<void(const Json&)> check;
        const char* fault;
    } cases[] = {
        {"top level", [](const Json& v) { ExpectObject(v["n"], "", {}); },
         "expected a JSON object at the top level"},
        {"object", [](const Json& v) { ExpectObject(v["n"], "n", {}); }, "n: expected an object"},
        {"unknown field", [](const Json& v) { ExpectObject(v["o"], "o", {"k"}); },
         "o.extra: unknown field"},
        {"missing", [](const Json& v) { RequireField(v["o"], "o", "name"); }, "o.name: missing"},
        {"array", [](const Json& v) { ExpectArray(v["a"], "a"); }, "a: expected an array"},
        {"string", [](const Json& v) { ExpectString(v["n"], "n"); }, "n: expected a string"},
        {"non-empty", [](const Json& v) { ExpectNonEmptyString(v["s"], "s"); },
         "s: expected a non-empty string"},
        {"boolean", [](const Json& v) { ExpectBool(v["b"], "b"); }, "b: expected true or false"},
        {"number", [](const Json& v) { ExpectNumber(v["s"], "s", 0, 1); }, "s: expected a number"},
        {"number range", [](const Json& v) { ExpectNumber(v["n"], "n", 0.1, 1); },
         "n: expected a number from 0.1 to 1"},
        {"integer", [](const Json& v) { ExpectInteger(v["n"], "n", 0, 9); },
         "n: expected an integer"},
        {"integer range", [](const Json& v) { ExpectInteger(v["i"], "i", 1, 40); },
         "i: expected an integer from 1 to 40"},
        {"unsigned past the range", [](const Json& v) { ExpectInteger(v["big"], "big", -1, 40); },
         "big: expected an integer from -1 to 40"},
        {"format", [](const Json& v) { ExpectFormat(v, "x/1"); }, "format: missing"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Fault([&] { c.check(value); }), c.fault) << c.name;
    }
    // When the value is in range, ExpectInteger returns it. A one-value range such as 41 to 41
    // accepts exactly 41.
    EXPECT_EQ(ExpectInteger(value["i"], "i", 41, 41), 41);
    EXPECT_EQ(JsonField("", "a"), "a");
    // JsonElement appends "[3]" to "a", and JsonField then appends ".b". With an empty parent, the
    // field name stands alone, as in the line above.
    EXPECT_EQ(JsonField(JsonElement("a", 3), "b"), "a[3].b");
    // QuoteJson wraps the text in quotes and escapes the inner quotes and the newline in JSON
    // style.
    EXPECT_EQ(QuoteJson("say \"hi\"\n"), R"("say \"hi\"\n")");
}

// The faults every format refuses alike, in each format's own setting.
struct FormatCase {
    // format picks the reader through ReadAs. fault is text that must appear somewhere in that
    // reader's message.
    const char* format;
    std::string text;
    const char* fault;
};

std::string ReadDocument(const std::string& text) {
    // "/base" is only a base path the document reader needs. These tests look only at the fault.
    return Fault([&] { pagehost::ParseDocument(text, "/base"); });
}

std::string ReadResources(const std::string& text) {
    return Fault([&] { pagehost::ParseResourceFile(text); });
}

std::string ReadShortcuts(const std::string& text) {
    pagehost::testing::TempDir dir;
    const std::filesystem::path file = dir.Path() / "shortcuts.json";
    // The temporary ofstream is flushed and closed at the end of this statement, before
    // ShortcutTable opens the file.
    std::ofstream(file) << text;
    auto& diagnostics = pagehost::Diagnostics::Instance();
    diagnostics.SetQuiet(true);
    // The shortcut reader reports through Diagnostics instead of throwing. Clearing first makes
    // front() this file's first message and not one left over from an earlier read.
    diagnostics.Clear();
    pagehost::ShortcutTable table(file);
    return diagnostics.Messages().empty() ? "accepted" : diagnostics.Messages().front();
}

// The fault the reader of `format` ("document", "resources" or "shortcuts") finds in `text`.
std::string ReadAs(const std::string& format, const std::string& text) {
    // Any format other than "document" or "resources" goes to the shortcut reader.
    return format == "document"    ? ReadDocument(text)
           : format == "resources" ? ReadResources(text)
                                   : ReadShortcuts(text);
}

TEST(CheckedJson, EveryFormatRefusesTwiceGivenUnknownAndMistypedFieldsAlike) {
    // Each prefix is a valid header that ends in ", ". Every case appends its remaining fields and
    // the closing brackets.
    const std::string doc = R"({"format": "pagehost-document/1", "layers": [{"name": "L"}], )";
    const std::string res =
        R"({"format": "pagehost-resources/1", "plugin": {"name": "P", "id": 1}, )";
    const std::string keys = R"({"format": "pagehost-shortcuts/1", "shortcuts": [)";
    const FormatCase cases[] = {
        {"document", doc + R"("spreads": [], "spreads": []})", "spreads: the field appears twice"},
        {"document", doc + R"("spreads": [{"pages": [{"width": 1, "height": 1, "w": 1}]}]})",
         "spreads[0].pages[0].w: unknown field"},
        {"document", doc + R"("stories": {}})", "stories: expected an array"},
        {"document", doc + R"("stories": [{"text": 1}]})", "stories[0].text: expected a string"},
        {"document", doc + R"("layers": []})", "layers: the field appears twice"},
        {"resources", res + R"("classes": [{"id": 1, "name": "k", "name": "k"}]})",
         "classes[0].name: the field appears twice"},
        {"resources", res + R"("classes": [{"id": 1, "name": "k", "interfaces": [], "x": 0}]})",
         "classes[0].x: unknown field"},
        {"resources", res + R"("classes": {}})", "classes: expected an array"},
        {"resources", res + R"("classes": [{"id": 1, "name": 2, "interfaces": []}]})",
         "classes[0].name: expected a string"},
        {"resources", res + R"("strings": {"a": 1}})", "strings.a: expected a string"},
        {"resources", res + R"("colours": []})", "colours: unknown field"},
        {"resources", res + R"("actions": [{"id": 1, "id": 2}]})",
         "actions[0].id: the field appears twice"},
        {"resources", R"({"format": "pagehost-resources/1", "plugin": {"name": ""}})",
         "plugin.name: expected a non-empty string"},
        {"resources", R"({"format": "pagehost-resources/1"})", "plugin: missing"},
        {"resources", R"([])", "expected a JSON object at the top level"},
        {"shortcuts", keys + R"({"action": 1, "action": 1}]})",
         "shortcuts[0].action: the field appears twice"},
        {"shortcuts", keys + R"({"action": 1, "context": "C", "key": "Cmd+A", "when": 0}]})",
         "shortcuts[0].when: unknown field"},
        {"shortcuts", R"({"format": "pagehost-shortcuts/1", "shortcuts": {}})",
         "shortcuts: expected an array"},
        {"shortcuts", keys + R"({"action": 1, "context": 7, "key": "Cmd+A"}]})",
         "shortcuts[0].context: expected a string"},
        {"shortcuts", keys + R"({"action": 1, "context": "C"}]})", "shortcuts[0].key: missing"},
        {"shortcuts", R"({"format": "pagehost-shortcuts/1", "shortcuts": [], "x": 1})",
         "x: unknown field"},
    };
    for (const auto& c : cases) {
        const std::string fault = ReadAs(c.format, c.text);
        // This is a substring match because a reader's message can carry more than the path and
        // fault, such as the file names that FaultOf strips.
        EXPECT_NE(fault.find(c.fault), std::string::npos)
            << c.format << ": " << c.text << "\n-> " << fault;
    }
}

// The fault a message tells, without the names of the files around it (a
// damaged shortcut file is named twice, as itself and as the copy aside).
std::string FaultOf(const std::string& message) {
    // Takes the text between the first " is damaged (" and the last "); ". For "a.json is damaged
    // (x: missing); kept as b.json" it returns "x: missing".
    const std::string open = " is damaged (";
    const auto begin = message.find(open);
    const auto end = message.rfind("); ");
    // If either marker is absent, or they come in the wrong order, the whole message counts as the
    // fault.
    if (begin == std::string::npos || end == std::string::npos || end < begin)
        return message;
    return message.substr(begin + open.size(), end - begin - open.size());
}

// What every fault must read as: one line of well-formed UTF-8, without
// control characters, and short.
void ExpectOneShortLine(const std::string& message, const std::string& what) {
    EXPECT_TRUE(pagehost::IsWellFormedUtf8(message)) << what;
    for (char c : message) {
        // Casting to unsigned char keeps the UTF-8 bytes of 0x80 and above out of the check. Only
        // bytes below 0x20 and DEL count as control characters.
        EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            << what << ": a control character in " << message.substr(0, 1000);
    }
    // The length limit applies to the fault alone, so long temporary file paths in a shortcut
    // message do not count against it.
    EXPECT_LT(FaultOf(message).size(), 300u) << what << ": " << message.substr(0, 1000);
}

std::string Nested(std::size_t depth, const std::string& inside = "") {
    // For example, Nested(3, "{}") gives "[[[{}]]]".
    return std::string(depth, '[') + inside + std::string(depth, ']');
}

std::string Repeated(std::size_t count, const std::string& text) {
    std::string out;
    out.reserve(count * text.size());
    for (std::size_t i = 0; i < count; ++i)
        out += text;
    return out;
}

TEST(CheckedJson, RefusesNestingDeeperThanTheLimitInEveryFormatAndAnyField) {
    // 100000 levels is far past the 512-level limit. Each reader must stop at the limit instead of
    // descending all the way.
    const std::string deep = Nested(100000);
    const std::string doc = R"({"format": "pagehost-document/1", "layers": [{"name": "L"}], )";
    const std::string res =
        R"({"format": "pagehost-resources/1", "plugin": {"name": "P", "id": 1}, )";
    const std::string keys = R"({"format": "pagehost-shortcuts/1", "shortcuts": [)";
    // Each deep value stands before further fields, whose storing once
    // copied it, level by level.
    const FormatCase cases[] = {
        {"document", R"({"format": "pagehost-document/1", "layers": )" + deep + R"(, "xmp": ""})",
         "layers[0][0][0]"},
        {"document", doc + R"("x": )" + deep + R"(, "xmp": ""})", "x: unknown field"},
        {"document", doc + R"("xmp": )" + deep + R"(, "spreads": []})", "xmp[0][0]"},
        {"document", doc + R"("stories": [{"text": )" + deep + R"(, "pointSize": 12}]})",
         "stories[0].text[0][0]"},
        {"document",
         doc + R"("spreads": [{"pages": [{"width": 1, "height": 1}], "items": [{"bounds": )" +
             deep + R"(, "id": 1}]}]})",
         "spreads[0].items[0].bounds[0][0]"},
        {"document",
         doc + R"("spreads": [{"pages": [{"width": 1, "height": 1}], "items": )" +
             Nested(50000, R"({"items": [{"items": [{"id": 1}]}]})") + "}]}",
         "spreads[0].items[0][0]"},
        {"document",
         doc + R"("xmp": )" + Repeated(100000, R"({"a": )") + "1" + std::string(100000, '}') +
             R"(, "stories": []})",
         "xmp.a.a.a"},
        {"resources", res + R"("strings": {"a": )" + deep + R"(, "b": ""}})", "strings.a[0][0]"},
        {"resources", res + R"("classes": [{"interfaces": )" + deep + R"(, "id": 1}]})",
         "classes[0].interfaces[0][0]"},
        {"resources", res + R"("views": [{"widgets": [{"label": )" + deep + R"(, "id": 1}]}]})",
         "views[0].widgets[0].label[0][0]"},
        {"shortcuts", keys + deep + R"(], "x": 1})", "shortcuts[0][0]"},
        {"shortcuts", keys + R"({"key": )" + deep + R"(, "action": 1}]})",
         "shortcuts[0].key[0][0]"},
    };
    for (const auto& c : cases) {
        const std::string fault = ReadAs(c.format, c.text);
        EXPECT_NE(fault.find(c.fault), std::string::npos) << c.format << ": " << fault;
        // For array nesting, the message gives a shortened path: the first steps, an ellipsis,
        // then the last steps, and then the depth limit.
        if (std::string(c.fault).find("[0][0]") != std::string::npos) {
            EXPECT_NE(fault.find("[0][0]…[0][0]"), std::string::npos) << c.format << ": " << fault;
            EXPECT_NE(fault.find("[0][0][0]: nested deeper than 512 levels"), std::string::npos)
                << c.format << ": " << fault;
        }
        ExpectOneShortLine(fault, c.format);
    }
}

TEST(CheckedJson, NestsUpToTheLimitAndNoDeeper) {
    using pagehost::ParseCheckedJson;
    // kMaxJsonDepth - 1 arrays around one object make exactly kMaxJsonDepth levels, which are
    // accepted. The loop steps down kMaxJsonDepth - 1 arrays to reach that object.
    const Json deepest = ParseCheckedJson(Nested(pagehost::kMaxJsonDepth - 1, "{}"));
    const Json* inner = &deepest;
    for (std::size_t level = 1; level < pagehost::kMaxJsonDepth; ++level)
        inner = &inner->at(0);
    EXPECT_TRUE(inner->is_object());
    // One more array is refused. The path is cut to its first and last steps around an ellipsis,
    // so the message stays short however deep the text goes.
    EXPECT_EQ(Fault([] { ParseCheckedJson(Nested(pagehost::kMaxJsonDepth, "{}")); }),
              "[0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0]…[0][0][0][0][0][0][0]"
              "[0][0][0][0][0][0][0][0][0][0][0][0][0]: nested deeper than 512 levels");
    // Values of any form keep their order and kinds.
    EXPECT_EQ(
        ParseCheckedJson(R"({"b": [1, -2, 3.5, "s", true, null, {}], "a": {"c": []}})").dump(),
        R"({"b":[1,-2,3.5,"s",true,null,{}],"a":{"c":[]}})");
}

TEST(CheckedJson, RefusesAnUnknownFieldAtItsKeyBeforeReadingItsValue) {
    // What follows the unknown key is not even JSON: the key alone decides.
    const std::string doc = R"({"format": "pagehost-document/1", "layers": [{"name": "L"}], )";
    // These prefixes, like the other cases, end in ", " so that each case adds an unknown key and
    // then the "!" that no JSON parser accepts.
    const std::string items = doc + R"("spreads": [{"pages": [{"width": 1, "height": 1}], )";
    const std::string res =
        R"({"format": "pagehost-resources/1", "plugin": {"name": "P", "id": 1}, )";
    const FormatCase cases[] = {
        {"document", doc + R"("x": [{}, {}, !)", "x: unknown field"},
        {"document", R"({"format": "pagehost-document/1", "layers": [{"name": "a", "colour": !)",
         "layers[0].colour: unknown field"},
        {"document", items + R"("items": [{"id": 1, "colour": !)",
         "spreads[0].items[0].colour: unknown field"},
        {"document", items + R"("items": [{"type": "group", "items": [{"x": !)",
         "spreads[0].items[0].items[0].x: unknown field"},
        {"document", items + R"("name": !)", "spreads[0].name: unknown field"},
        {"document", doc + R"("stories": [{"text": "\ufffc", "inlines": [{"item": {"x": !)",
         "stories[0].inlines[0].item.x: unknown field"},
        {"resources", res + R"("colours": !)", "colours: unknown field"},
        {"resources", res + R"("addins": [{"interfaces": [{"iid": 1, "x": !)",
         "addins[0].interfaces[0].x: unknown field"},
        {"resources", res + R"("actions": [{"id": 1, "x": !)", "actions[0].x: unknown field"},
        {"shortcuts", R"({"format": "pagehost-shortcuts/1", "x": !)", "x: unknown field"},
        // A field of another kind of item is the item reader's to refuse;
        // a value of another form than its field's is the reader's too.
        {"document", items + R"("items": [{"id": 1, "type": "image", "bounds": [0, 0, 1, 1],
                                  "story": {"x": 1}}]}]})",
         "spreads[0].items[0].story: unknown field"},
        {"document", doc + R"("spreads": {"x": 1}})", "spreads: expected an array"},
        {"document", doc + R"("stories": [[{"x": 1}]]})", "stories[0]: expected an object"},
    };
    for (const auto& c : cases) {
        // Each reader must fail on the unknown key and not on the "!" after it, since the expected
        // fault names the key.
        const std::string fault = ReadAs(c.format, c.text);
        EXPECT_NE(fault.find(c.fault), std::string::npos)
            << c.format << ": " << c.text << "\n-> " << fault;
    }
}

TEST(CheckedJson, EveryMessageIsOneShortLineWhateverTheTextHolds) {
    const std::string doc = R"({"format": "pagehost-document/1", "layers": [{"name": "L"}], )";
    const std::string items = doc + R"("spreads": [{"pages": [{"width": 1, "height": 1}], )";
    const std::string res =
        R"({"format": "pagehost-resources/1", "plugin": {"name": "P", "id": 1}, )";
    const std::string keys = R"({"format": "pagehost-shortcuts/1", "shortcuts": [)";
    // mb is a 1 MiB run of one letter for keys and values. packet is 30 MiB with a 0xFF byte,
    // which is never valid in UTF-8, placed 100 bytes from its end.
    const std::string mb(1u << 20, 'm');
    std::string packet(30u << 20, 'p');
    packet[packet.size() - 100] = '\xff';
    std::string text(10u << 20, 't');
    // Ten megabytes of text end in a two-byte sequence that is not well-formed UTF-8. The whole
    // document must then be refused as no JSON.
    text += "\xc3(";
    // Newline, carriage return, U+0001 and U+2028 must come back escaped in the message, as the
    // expected "line\\nbreak..." faults show.
    const std::string lines = "line\nbreak\r\u0001\u2028";
    const FormatCase cases[] = {
        {"document", doc + R"("xmp": ")" + packet + R"("})", "not a JSON document: "},
        {"document", doc + R"("stories": [{"text": ")" + text + R"("}]})", "not a JSON document: "},
        {"document",
         doc + R"("stories": [{"text": "a", "pointSize": 1)" + std::string(1u << 20, '0') + "}]}",
         "not a JSON document: number overflow"},
        {"document", doc + R"(")" + mb + R"(": 1})", "mmmmm…mmmmm"},
        {"document", doc + R"("line\nbreak\r\u0001\u2028": 1})",
         "line\\nbreak\\r\\u0001\\u2028: unknown field"},
        {"document", items + R"("items": [{"id": 1, "type": "line\nbreak)" + mb + R"("}]}]})",
         "unknown item type \"line\\nbreakmmm"},
        {"document",
         items + R"("items": [{"id": 1, "type": "image", "bounds": [0, 0, 1, 1],
                                  "kind": ")" +
             mb + R"("}]}]})",
         "unknown image kind \"mmm"},
        {"document",
         R"({"format": "pagehost-document/1", "layers": [{"name": ")" + mb + R"("}, {"name": ")" +
             mb + R"("}]})",
         "already names layers[0]"},
        {"resources", res + R"("strings": {")" + mb + R"(": 1}})", "strings.mmm"},
        {"resources",
         R"({"format": "pagehost-resources/1", "plugin": {"name": "P", "id": ")" + mb + R"(\n"}})",
         "got \"mmm"},
        {"resources", res + R"("classes": [{"id": )" + Nested(400, "\"" + mb + "\"") + "}]}",
         "got [[[[[[[[[[[["},
        {"shortcuts", keys + R"({"action": 1, "context": "C", "key": "Cmd+)" + mb + R"(\n"}]})",
         "mmm\\n\" is not a key"},
        {"shortcuts", keys + R"({"action": 1, "context": "C", "key": ")" + mb + R"(+A"}]})",
         " is not a modifier"},
    };
    for (const auto& c : cases) {
        const std::string fault = ReadAs(c.format, c.text);
        // Even with megabyte keys and values, or values nested 400 deep, the message is cut to one
        // short line that ExpectOneShortLine then checks.
        EXPECT_NE(fault.find(c.fault), std::string::npos)
            << c.format << ": " << c.fault << "\n-> " << fault.substr(0, 1000);
        ExpectOneShortLine(fault, c.format);
    }
}

TEST(CheckedJson, AResourceFileFaultNamesTheFile) {
    pagehost::testing::TempDir dir;
    const std::filesystem::path file = dir.Path() / "Bad.rsrc.json";
    // "format" is given twice, and ReadResourceFile puts the file's path before the checked
    // reader's fault.
    std::ofstream(file) << R"({"format": "pagehost-resources/1", "format": "x"})";
    EXPECT_EQ(Fault([&] { pagehost::ReadResourceFile(file); }),
              file.string() + ": format: the field appears twice");
    // A file that cannot be opened also gets a message that starts with its path.
    EXPECT_EQ(Fault([&] { pagehost::ReadResourceFile(dir.Path() / "none.rsrc.json"); }),
              (dir.Path() / "none.rsrc.json").string() + ": cannot open the resource file");
}

}  // namespace
