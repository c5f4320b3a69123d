/*
 * Tests the mapping between JSON text and C++ values in both directions: Read and ReadInto turn
 * text into records, containers and plain values, and Write turns them back. A record takes part
 * through its Fields template, which hands every key and field to a visitor, so one list serves
 * both reading and writing. Most tests are tables of a text, the expected value and the exact log
 * lines, with a LogCapture set up before the read. Others feed in very deep, very large or random
 * input, or check results against a simple model. Wrong values inside a document are expected to
 * give a warning and a default, while text that is not JSON or has the wrong kind at the top must
 * throw ParseError.
 */
#include "engine/json/Json.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/Log.h"
#include "engine/OrderedMap.h"

namespace engine::json {
namespace {

// The small record used throughout. Its defaults are 1 and "b", not zero and nothing, so a field
// that kept its default can be told from one that was cleared.
struct Inner {
  int a = 1;
  std::string b = "b";
  template <class V> void Fields(V& v) {
    v("a", a);
    v("b", b);
  }
  bool operator==(const Inner&) const = default;
};

// Has a field for each kind of value the reading rules speak of. The nonzero defaults of count,
// ratio and text show whether a rejected value left the field alone or wiped it.
struct Sample {
  bool flag = false;
  int count = 7;
  long long big = 0;
  unsigned level = 0;
  float ratio = 0.25f;
  double value = 0;
  std::string text = "dflt";
  Inner inner;
  std::vector<int> numbers;
  std::vector<Inner> list;
  std::map<std::string, std::string> dict;
  std::optional<std::string> note;
  std::optional<Inner> extra;
  Any raw;
  // The order of these lines is visible from outside: Write puts out keys in this order, and
  // warnings come in it too, whatever the order in the document. Moving a line changes expected
  // texts below.
  template <class V> void Fields(V& v) {
    v("flag", flag);
    v("count", count);
    v("big", big);
    v("level", level);
    v("ratio", ratio);
    v("value", value);
    v("text", text);
    v("inner", inner);
    v("numbers", numbers);
    v("list", list);
    v("dict", dict);
    v("note", note);
    v("extra", extra);
    v("raw", raw);
  }
  bool operator==(const Sample&) const = default;
};

// Gives reads of different types the same signature, so that a table can hold them as function
// pointers. The result is dropped, since its users only ask whether the read throws.
template <class T> void ReadAs(std::string_view text) { (void)Read<T>(text); }

// Every reading rule, one case each: the text, what it changes from a default
// Sample, and the exact warning lines.
struct ReadCase {
  const char* json;
  // Changes a default Sample into the expected one, so a case states nothing but the differences.
  // Lambdas without captures convert to this pointer type.
  void (*expect)(Sample&);
  // Left out in a case, it means that reading must not log anything.
  const char* log = "";
};

// For cases in which nothing in the document may change the defaults.
void Same(Sample&) {}

// The word SECRET stands in the place of rejected data. The test looks for it in the log, because
// warnings may name the key path and the kinds but not repeat the value.
const ReadCase kReadCases[] = {
    {R"({})", Same},
    {R"({"flag":true,"count":-3,"big":-9007199254740993,"level":4000000000,"ratio":1.5,"value":-2.25,"text":"t"})",
     [](Sample& s) {
       // -9007199254740993 is one beyond -2^53 and has no exact double, so it arrives intact only
       // if integers are not passed through floating point. 4000000000 is too large for a signed
       // 32-bit int but fits unsigned.
       s.flag = true, s.count = -3, s.big = -9007199254740993LL, s.level = 4000000000u;
       s.ratio = 1.5f, s.value = -2.25, s.text = "t";
     }},
    // Keys are case-sensitive; unknown keys of any shape are skipped.
    {R"({"Count":1,"count ":2,"zzz":{"count":3,"deep":[[{}]]}})", Same},
    // null is missing, for every kind of field.
    {R"({"flag":null,"count":null,"text":null,"inner":null,"numbers":null,"dict":null,"note":null,"extra":null,
        "raw":null})",
     Same},
    // Duplicates: the last occurrence alone is read; a record is replaced, not merged; a last null is missing.
    {R"({"count":1,"count":2,"inner":{"a":5},"inner":{"b":"x"},"text":"first","text":null})",
     [](Sample& s) { s.count = 2, s.inner.b = "x"; }},
    {R"({"count":1,"count":"two"})", Same, "json: count: expected integer, got string\n"},
    // Presence: an empty value is present.
    {R"({"note":"","extra":{}})", [](Sample& s) { s.note = "", s.extra = Inner{}; }},
    {R"({"note":"n","extra":{"b":"y","zz":0}})",
     [](Sample& s) {
       // Only b is in the document, so a stays at 1 in the newly made Inner.
       s.note = "n", s.extra = Inner{1, "y"};
     }},
    {R"({"note":3,"extra":[]})", [](Sample& s) { s.note = "3"; }, "json: extra: expected object, got array\n"},
    // Wrong kinds keep the default; bool and number never stand in for each other or for text.
    {R"({"flag":"SECRET","count":true,"text":false,"ratio":"1","inner":"SECRET","numbers":{"a":1},"dict":["SECRET"]})",
     Same,
     "json: flag: expected bool, got string\n"
     "json: count: expected integer, got bool\n"
     "json: ratio: expected number, got string\n"
     "json: text: expected string, got bool\n"
     "json: inner: expected object, got string\n"
     "json: numbers: expected array, got object\n"
     "json: dict: expected object, got array\n"},
    {R"({"flag":1,"value":true})", Same,
     "json: flag: expected bool, got number\n"
     "json: value: expected number, got bool\n"},
    // Number conversions.
    {R"({"ratio":2,"value":-3,"count":5.0,"big":1e2,"level":3E1})",
     [](Sample& s) { s.ratio = 2, s.value = -3, s.count = 5, s.big = 100, s.level = 30; }},
    {R"({"count":-2147483648,"big":9223372036854775807})", [](Sample& s) { s.count = INT_MIN, s.big = LLONG_MAX; }},
    {R"({"value":18446744073709551615,"big":-9223372036854775808})",
     [](Sample& s) { s.value = 18446744073709551615.0, s.big = LLONG_MIN; }},
    {R"({"count":5.5,"big":0.1,"level":-1})", Same,
     "json: count: expected integer, got fraction\n"
     "json: big: expected integer, got fraction\n"
     "json: level: expected integer, got number out of range\n"},
    {R"({"count":2147483648,"big":18446744073709551615,"level":1e300,"ratio":1e300})", Same,
     "json: count: expected integer, got number out of range\n"
     "json: big: expected integer, got number out of range\n"
     "json: level: expected integer, got number out of range\n"
     "json: ratio: expected number, got number out of range\n"},
    {R"({"count":9.3e18,"big":9.3e18})", Same,
     "json: count: expected integer, got number out of range\n"
     "json: big: expected integer, got number out of range\n"},
    // Numbers as text: integers as written, others shortest round-trip.
    {R"({"text":42})", [](Sample& s) { s.text = "42"; }},
    {R"({"text":-7,"note":18446744073709551615})", [](Sample& s) { s.text = "-7", s.note = "18446744073709551615"; }},
    {R"({"text":0.1,"note":1e2})", [](Sample& s) { s.text = "0.1", s.note = "100"; }},
    {R"({"text":1.5e-300})", [](Sample& s) { s.text = "1.5e-300"; }},
    // Arrays: a wrong element is a default element, so indexes stay aligned; null elements are default too.
    {R"({"numbers":[1,"x",3,null,4.0],"list":[{"a":2},{"a":"SECRET"},null,7]})",
     [](Sample& s) {
       // "x" and null both leave a plain int at 0, the first with a warning and the second
       // without. 4.0 has no fraction and counts as the integer 4.
       s.numbers = {1, 0, 3, 0, 4};
       // The second element is still a record and loses just its wrong a, which stays 1. The null
       // and the 7 are not records, so those places hold a whole default Inner.
       s.list = {Inner{2, "b"}, Inner{}, Inner{}, Inner{}};
     },
     "json: numbers[1]: expected integer, got string\n"
     "json: list[1].a: expected integer, got string\n"
     "json: list[3]: expected object, got number\n"},
    {R"({"numbers":[],"list":[]})", Same},
    // Maps: each member mapped; last wins; a wrong entry is left out (its key is data, never logged).
    {R"({"dict":{"k":"v","n":12,"k":"w","gone":"x","gone":null,"bad":"x","bad":{"SECRET":1}}})",
     [](Sample& s) {
       // k takes its later value and 12 turns into text. gone and bad had a good value first, but
       // only the last one counts, and null or an object leaves no entry.
       s.dict = {{"k", "w"}, {"n", "12"}};
     },
     "json: dict.*: expected string, got object\n"},
    {R"({"dict":{}})", Same},
    // Any keeps the value's compact text.
    {R"({"raw":{"a": [1, 2], "b" : {"c":null}}})", [](Sample& s) { s.raw.text = R"({"a":[1,2],"b":{"c":null}})"; }},
    {R"({"raw":"s\n"})", [](Sample& s) { s.raw.text = R"("s\n")"; }},
    {R"({"raw":false})", [](Sample& s) { s.raw.text = "false"; }},
    // Key paths through records and arrays.
    {R"({"extra":{"a":[1]},"list":[{},{"b":true}]})",
     [](Sample& s) {
       // The object itself was of the right kind, so extra is present even though its single
       // member was rejected.
       s.extra = Inner{};
       s.list = {Inner{}, Inner{}};
     },
     "json: list[1].b: expected string, got bool\n"
     "json: extra.a: expected integer, got array\n"},
};

// Builds the expected Sample from the defaults, reads the text, and compares value and log.
TEST(JsonRead, FollowsTheMappingRules) {
  for (const ReadCase& c : kReadCases) {
    SCOPED_TRACE(c.json);
    LogCapture log;
    Sample expected;
    c.expect(expected);
    const Sample got = Read<Sample>(c.json);
    // Compares the written texts first, because a failure then shows both values in full. The
    // comparison after it catches what the text might not show.
    EXPECT_EQ(Write(got), Write(expected));
    EXPECT_TRUE(got == expected);
    EXPECT_EQ(log.Text(), c.log);
    EXPECT_FALSE(log.Contains("SECRET")) << "a value reached the log";
  }
}

TEST(JsonRead, TopLevelValues) {
  EXPECT_EQ(Read<std::vector<int>>(" [1, 2.0, 3] "), (std::vector<int>{1, 2, 3}));
  // The extra parentheses keep the comma in the template arguments from splitting the macro's
  // arguments.
  EXPECT_EQ((Read<std::map<std::string, int>>(R"({"b":2,"a":1})")), (std::map<std::string, int>{{"a", 1}, {"b", 2}}));
  // One escape gives a two-byte character. The other two are a surrogate pair and must be joined
  // into one four-byte character instead of being converted separately.
  EXPECT_EQ(Read<std::string>(R"("caf\u00e9 \ud83d\ude00")"), "caf\xC3\xA9 \xF0\x9F\x98\x80");
  EXPECT_EQ(Read<std::string>("42"), "42");
  EXPECT_EQ(Read<double>("1"), 1.0);
  EXPECT_EQ(Read<int>("-1e2"), -100);
  EXPECT_TRUE(Read<bool>("true"));
  EXPECT_EQ(Read<Any>(R"( [1, {"a" : null}] )").text, R"([1,{"a":null}])");
  EXPECT_FALSE(Read<Any>("null").Present());
  EXPECT_FALSE(Read<std::optional<Inner>>("null").has_value());
  EXPECT_EQ(Read<std::optional<Inner>>("{}"), Inner{});
  // An optional element can hold the null as nullopt, where a plain int element would become 0.
  EXPECT_EQ(Read<std::vector<std::optional<int>>>("[null,1]"), (std::vector<std::optional<int>>{std::nullopt, 1}));
}

TEST(JsonRead, OnlyNonJsonOrAWrongTopLevelKindThrows) {
  struct Case {
    std::string_view text;
    // The target type is part of the case: "[]" is wrong for a record but fine for a list.
    void (*read)(std::string_view);
  };
  // A value that costs a warning inside a record has to throw at the top, as there is no default
  // to fall back on: 5000000000 for an int is such a case. The text with a zero byte is given its
  // length of 9, since a view made from the bare literal would end at that byte.
  const Case rejected[] = {
      // Not JSON.
      {"", ReadAs<Sample>},
      {"   ", ReadAs<Sample>},
      {"not json", ReadAs<Sample>},
      {"{} x", ReadAs<Sample>},
      {"{\"a\":}", ReadAs<Sample>},
      {"{\"a\":1,}", ReadAs<Sample>},
      {"[1,2", ReadAs<std::vector<int>>},
      {"{'a':1}", ReadAs<Sample>},
      {"\"\xFF\"", ReadAs<std::string>},
      {std::string_view("{\"a\":\"\0\"}", 9), ReadAs<Sample>},
      {"[NaN]", ReadAs<std::vector<double>>},
      {"[01]", ReadAs<std::vector<int>>},
      // Numbers the parser cannot hold are not JSON to it.
      {R"({"count":1e400})", ReadAs<Sample>},
      {R"({"zzz":123456789012345678901234567890})", ReadAs<Sample>},
      {R"({"big":-9223372036854775809})", ReadAs<Sample>},
      // The wrong kind at the top.
      {"[]", ReadAs<Sample>},
      {"null", ReadAs<Sample>},
      {"\"{}\"", ReadAs<Sample>},
      {"{}", ReadAs<std::vector<int>>},
      {"[]", ReadAs<std::map<std::string, int>>},
      {"true", ReadAs<std::string>},
      {"null", ReadAs<std::string>},
      {"\"5\"", ReadAs<int>},
      {"1.5", ReadAs<int>},
      {"5000000000", ReadAs<int>},
      {"1", ReadAs<bool>},
      {"\"x\"", ReadAs<std::optional<int>>},
  };
  // Set up before the loop, so that it covers all the rejected texts together.
  LogCapture log;
  for (const Case& c : rejected) {
    SCOPED_TRACE(c.text);
    EXPECT_THROW(c.read(c.text), ParseError);
  }
  EXPECT_EQ(log.Text(), "") << "a top-level failure is the caller's to report";
  try {
    ReadAs<Sample>("[1]");
    // Reached only if nothing was thrown; without it a successful read would pass unnoticed.
    FAIL();
  } catch (const ParseError& error) {
    EXPECT_STREQ(error.what(), "json: expected object, got array");
  }
}

// ReadInto starts from the values already in the object, so "missing" means keeping those instead
// of the defaults. Records are overlaid field by field; lists and maps that are present are
// replaced as a whole.
TEST(JsonRead, IntoAnExistingObjectKeepsWhatTheTextLacks) {
  Sample s;
  s.count = 99;
  s.inner = Inner{42, "keep"};
  s.numbers = {9, 9};
  s.dict = {{"old", "x"}};
  s.note = "kept";
  // Covers each outcome in one call: text and b are set, a stays 42 because it is missing, numbers
  // and dict lose their old entries, and count and note stay as a wrong kind and a null change
  // nothing.
  ReadInto(R"({"text":"t","inner":{"b":"z"},"numbers":[1],"dict":{"new":"y"},"count":"wrong","note":null})", s);
  EXPECT_EQ(s.count, 99);
  EXPECT_EQ(s.text, "t");
  EXPECT_EQ(s.inner, (Inner{42, "z"})); // overlaid
  EXPECT_EQ(s.numbers, std::vector<int>{1});
  EXPECT_EQ(s.dict, (std::map<std::string, std::string>{{"new", "y"}}));
  EXPECT_EQ(s.note, "kept");

  const Sample before = s;
  // The kind at the top must be checked before any field is written, so that the caller's object
  // is unchanged when this throws.
  EXPECT_THROW(ReadInto("[{\"count\":1}]", s), ParseError);
  EXPECT_TRUE(s == before);
}

// A derived record: base fields first.
struct Envelope {
  std::string status;
  std::string version;
  template <class V> void Fields(V& v) {
    v("status", status);
    v("version", version);
  }
};

struct Reply : Envelope {
  Inner payload;
  template <class V> void Fields(V& v) {
    // The qualified name is needed. Reply's own Fields hides the one it inherits, so an
    // unqualified call would call itself without end. Standing first, it also puts the base keys
    // first when writing.
    Envelope::Fields(v);
    v("payload", payload);
  }
};

// The document has the keys in the opposite order to the declaration, with the base fields last.
TEST(JsonRead, DerivedRecordReadsItsBaseFields) {
  const Reply reply = Read<Reply>(R"({"payload":{"a":3},"version":"2","status":"OK"})");
  EXPECT_EQ(reply.status, "OK");
  EXPECT_EQ(reply.version, "2");
  EXPECT_EQ(reply.payload.a, 3);
}

// Contains a list of its own type, so the document decides how deep the mapping has to recurse.
struct Tree {
  int id = 0;
  std::vector<Tree> children;
  template <class V> void Fields(V& v) {
    v("id", id);
    v("children", children);
  }
};

// Each level opens two brackets, an object and its list. Nested(2) gives
// {"id":1,"children":[{"id":1,"children":[]}]}, and 500 levels make 1000 nested brackets.
std::string Nested(int levels) {
  std::string text;
  for (int i = 0; i < levels; ++i) text += R"({"id":1,"children":[)";
  for (int i = 0; i < levels; ++i) text += "]}";
  return text;
}

TEST(JsonHostile, DeepNesting) {
  LogCapture log;
  // The three reads below go through a record, an untyped value and a list. None may recurse until
  // the stack is used up; the parser has to refuse first.
  const std::string tooDeep = std::string(100000, '[') + std::string(100000, ']');
  EXPECT_THROW(ReadAs<Sample>(tooDeep), ParseError);
  EXPECT_THROW(ReadAs<Any>(tooDeep), ParseError);
  EXPECT_THROW(ReadAs<std::vector<Any>>(tooDeep), ParseError);

  // Within the parser's limit, a recursive record is mapped only so deep; deeper levels are left out.
  const Tree tree = Read<Tree>(Nested(500));
  int depth = 0;
  // Counts the links from the root down to the last record with children. The bounds below are
  // loose, so the exact limit can change without touching the test.
  for (const Tree* t = &tree; !t->children.empty(); t = &t->children[0]) ++depth;
  EXPECT_GT(depth, 100);
  EXPECT_LT(depth, 500);
  EXPECT_TRUE(log.Contains(": nested too deep\n"));
  // rfind with position 0 can match at the very start only, so this asks whether the log begins
  // with that path.
  EXPECT_EQ(log.Text().rfind("json: children[0].children[0].", 0), 0u);

  // Untyped values are kept whole, however deep.
  const std::string deepArray = std::string(1000, '[') + std::string(1000, ']');
  // Holds 1000 brackets, as many as the tree above, but with no record type to build there is no
  // mapping depth to run into.
  EXPECT_EQ(Read<Any>(deepArray).text, deepArray);
}

// Every array element and map entry, at any depth, counts against a Read's limit; beyond it the Read fails, and the
// next Read on the thread starts afresh.
TEST(JsonHostile, ElementLimits) {
  // The limit is on the total, not on a single list: two records and one number need 3. Cases come
  // in pairs just at the limit and just below it.
  struct Case {
    const char* text;
    std::size_t limit;
    bool reads;
  } cases[] = {
      {R"({"numbers":[1,2,3]})", 3, true},
      {R"({"numbers":[1,2,3]})", 2, false},
      {R"({"list":[{},{}],"numbers":[1]})", 3, true},
      {R"({"list":[{},{}],"numbers":[1]})", 2, false},
      {R"({"dict":{"a":"1","b":"2"},"numbers":[1]})", 2, false},
      {R"({"dict":{"a":"1","b":"2"},"numbers":[1]})", 3, true},
      {R"({"numbers":[null,"x",1]})", 2, false},           // rejected elements are held too
      {R"({"raw":[1,2,3,4,5],"other":[1,2,3]})", 0, true}, // kept as text or not declared: not mapped
  };
  LogCapture log;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    if (c.reads) {
      EXPECT_NO_THROW(Read<Sample>(c.text, Limits{c.limit}));
    } else {
      EXPECT_THROW(Read<Sample>(c.text, Limits{c.limit}), ParseError);
    }
    // Read with the default limits after every case. Had the count of a failed read stayed behind,
    // this one could fail as well.
    EXPECT_EQ(Read<Sample>(R"({"numbers":[1,2]})").numbers, (std::vector<int>{1, 2}));
  }
  // A million empty records: refused before they are built.
  std::string many = R"({"list":[)";
  for (int i = 0; i < 1'000'000; ++i) many += "{},";
  // Every record was added with a comma after it, so the last comma is turned into the closing
  // bracket.
  many.back() = ']';
  many += '}';
  EXPECT_THROW(Read<Sample>(many, Limits{1000}), ParseError);
  // The same text passes without an explicit limit, so the refusal above came from the limit and
  // not from the document.
  EXPECT_EQ(Read<Sample>(many).list.size(), 1'000'000u);
}

TEST(JsonHostile, LargeBodies) {
  // 10 MiB, which is 10485760 bytes.
  const std::size_t size = 10u << 20;
  std::string big = R"({"text":")";
  big.append(size, 'x');
  big += R"(","numbers":[1]})";
  const Sample text = Read<Sample>(big);
  EXPECT_EQ(text.text.size(), size);
  EXPECT_EQ(text.numbers, std::vector<int>{1});

  // Wrong types everywhere: defaults, a few lines and one count.
  std::string wrong = R"({"list":[)";
  // Gives exactly one mismatch per item: a is text, b accepts the number as "1", and zz is not a
  // field and is skipped. The number of items is therefore also the number of mismatches.
  const std::string item = R"({"a":"x","b":1,"zz":[true]},)";
  const std::size_t count = size / item.size();
  for (std::size_t i = 0; i < count; ++i) wrong += item;
  wrong.back() = ']';
  wrong += '}';
  LogCapture log;
  const Sample mapped = Read<Sample>(wrong);
  ASSERT_EQ(mapped.list.size(), count);
  EXPECT_EQ(mapped.list.back(), (Inner{1, "1"}));
  const std::string& lines = log.Text();
  // Twenty mismatches are logged one by one and the rest share one closing line, so the log stays
  // small however much is wrong.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 21);
  EXPECT_TRUE(log.Contains("json: list[19].a: expected integer, got string\n"));
  // The indexes logged were 0 to 19, so the closing line has to account for count - 20.
  EXPECT_TRUE(log.Contains("json: " + std::to_string(count - 20) + " more mismatches not logged\n"));

  // After bodies this large the parser gives its buffers back; it still reads.
  EXPECT_EQ(Read<Inner>(R"({"a":5})").a, 5);
}

// Random documents over Sample's keys: reading never throws, and what was read writes and reads back the same.
class RandomJson {
public:
  // The seed fixes the sequence of random numbers, so a document that fails comes up again on the
  // next run of the same build.
  explicit RandomJson(unsigned seed) : random_(seed) {}

  std::string Document() { return Object(0, true); }

private:
  std::string Value(int depth) {
    // Arrays and objects are the last two of nine choices. From depth 3 on just the first seven
    // can be picked, which is what ends the recursion.
    switch (Pick(depth < 3 ? 9 : 7)) {
    case 0:
      return "null";
    case 1:
      return Pick(2) ? "true" : "false";
    case 2:
      // The generator gives 0 to 2^32 - 1. Less 2^31 that is the whole range of a signed 32-bit
      // int, so it fits count but is often negative and then wrong for level.
      return std::to_string(static_cast<long long>(random_()) - (1LL << 31));
    case 3:
      return std::to_string(static_cast<long long>(random_() % 100));
    case 4:
      return Real();
    case 5:
    case 6:
      return Text();
    case 7:
      return Array(depth + 1);
    default:
      return Object(depth + 1, false);
    }
  }
  std::string Real() {
    // Picks awkward numbers: 1e300 is too large for a float, 3.0 and 1e2 are integers in disguise,
    // -0.0 keeps its sign, and 2.5e-320 is below the normal range of a double.
    const char* const forms[] = {"0.5", "-1e-7", "3.0", "1e2", "1e300", "-0.0", "123.456", "2.5e-320"};
    return forms[Pick(8)];
  }
  std::string Text() {
    // Each piece is already valid inside a JSON string, so whatever order they are joined in, the
    // text stays valid.
    const char* const pieces[] = {
        "a", "\\\"", "\\\\", "\\n", "\\u0001", "/", "\\u00e9", "\xF0\x9F\x98\x80", "\\ud83d\\ude00"};
    std::string text = "\"";
    for (int n = Pick(5); n > 0; --n) text += pieces[Pick(9)];
    return text + "\"";
  }
  std::string Array(int depth) {
    std::string text = "[";
    // n counts down, so the comma is written while more elements follow and not after the last.
    // Pick(4) may give 0, an empty array.
    for (int n = Pick(4); n > 0; --n) text += Value(depth) + (n > 1 ? "," : "");
    return text + "]";
  }
  std::string Object(int depth, bool top) {
    // Sample's keys, then the two of Inner, which matter in nested objects, and one that no record
    // knows. Keys are drawn with repetition, so duplicates occur, and the value's kind is drawn
    // without regard to the key.
    const char* const keys[] = {"flag", "count", "big",  "level", "ratio", "value", "text", "inner", "numbers",
                                "list", "dict",  "note", "extra", "raw",   "a",     "b",    "zz"};
    std::string text = "{";
    // The top object gets up to 11 members and nested ones up to 3, which keeps documents small.
    for (int n = Pick(top ? 12 : 4); n > 0; --n) {
      text += std::string("\"") + keys[Pick(17)] + "\":" + Value(depth) + (n > 1 ? "," : "");
    }
    return text + "}";
  }
  // Gives 0 to n - 1, so n must be above 0 and must match the length of the array it indexes.
  int Pick(int n) { return static_cast<int>(random_() % static_cast<unsigned>(n)); }

  std::mt19937 random_;
};

// The first read may drop much of the document, so its result is not compared with the text. Once
// the value exists, though, writing and reading it again must lose nothing.
TEST(JsonHostile, RandomDocumentsReadAndRoundTrip) {
  LogCapture log;
  RandomJson random(20240611);
  for (int i = 0; i < 3000; ++i) {
    const std::string doc = random.Document();
    SCOPED_TRACE(doc);
    Sample first;
    // The documents are valid JSON with an object at the top, so no mismatch inside may lead to an
    // exception.
    ASSERT_NO_THROW(first = Read<Sample>(doc));
    const std::string written = Write(first);
    Sample second;
    ASSERT_NO_THROW(second = Read<Sample>(written)) << written;
    ASSERT_TRUE(first == second) << written << "\n" << Write(second);
  }
}

TEST(JsonRead, ThreadsReadAtTheSameTime) {
  const std::string doc = R"({"count":3,"list":[{"a":1},{"a":2}],"dict":{"k":"v"},"raw":[1,[2]]})";
  std::vector<std::thread> threads;
  // One slot per thread, so the threads write to separate ints and need no lock.
  std::vector<int> good(4, 0);
  for (int t = 0; t < 4; ++t) {
    // t is copied because the loop changes it while the thread runs. The rest is captured by
    // reference, and the joins below keep it alive long enough.
    threads.emplace_back([&, t] {
      for (int i = 0; i < 200; ++i) {
        const Sample s = Read<Sample>(doc);
        // Adds 1 if everything in the result is right, so a slot reaches 200 only when no read was
        // disturbed by the other threads.
        good[t] += s.count == 3 && s.list.size() == 2 && s.list[1].a == 2 && s.raw.text == "[1,[2]]";
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(good, std::vector<int>(4, 200));
}

TEST(JsonWrite, EscapesText) {
  struct Case {
    // A view with its own length, since some texts contain a zero byte.
    std::string_view text;
    const char* json;
  };
  // Quotes, backslashes and control characters are escaped; the slash, the byte 7F and valid UTF-8
  // go out unchanged. A sequence cut short counts as one bad piece, so E2 82 gives one replacement
  // character, while E0 80 AF can never begin a valid one and gives three. The literal with FF is
  // split because a hex escape would take the following b as another digit.
  const Case cases[] = {
      {"plain", R"("plain")"},
      {"", R"("")"},
      {"say \"hi\" \\ back", R"("say \"hi\" \\ back")"},
      {"a/b", R"("a/b")"},
      {"\n\t\r\b\f", R"("\n\t\r\b\f")"},
      {std::string_view("\0\x01\x1F\x7F", 4), "\"\\u0000\\u0001\\u001f\x7F\""},
      {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", "\"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80\""},
      {"\xE2\x80\xA8", "\"\xE2\x80\xA8\""},
      // Invalid UTF-8: one U+FFFD per maximal ill-formed piece.
      {"a\xFF"
       "b",
       "\"a\xEF\xBF\xBD"
       "b\""},
      {"\x80\xBF", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},
      {"\xE2\x82", "\"\xEF\xBF\xBD\""},
      {"\xE2\x82x", "\"\xEF\xBF\xBDx\""},
      {"\xF0\x9F\x98", "\"\xEF\xBF\xBD\""},
      {"\xC0\xAF", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},                                 // overlong '/'
      {"\xE0\x80\xAF", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},                 // overlong
      {"\xED\xA0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},                 // a surrogate
      {"\xF4\x90\x80\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""}, // above U+10FFFF
      {"\xF4\x8F\xBF\xBF", "\"\xF4\x8F\xBF\xBF\""},                                 // U+10FFFF itself
      {"\xC3\"", "\"\xEF\xBF\xBD\\\"\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text));
    const std::string json = Write(std::string(c.text));
    EXPECT_EQ(json, c.json);
    EXPECT_NO_THROW(ReadAs<std::string>(json)) << "not JSON";
  }
  // Map keys are escaped just like values.
  EXPECT_EQ(Write(std::map<std::string, int>{{"k\"\n", 1}}), R"({"k\"\n":1})");
}

TEST(JsonWrite, Numbers) {
  // Finite numbers take the shortest digits that read back the same in their own type, so 0.1f
  // gives 0.1 and not the longer digits of the nearest double. JSON has no way to write NaN or
  // infinity; they come out as 0.
  const std::pair<std::string, const char*> cases[] = {
      {Write(0.5), "0.5"},
      {Write(1e-7), "1e-07"},
      {Write(3.0), "3"},
      {Write(-0.0), "-0"},
      {Write(0.1f), "0.1"},
      {Write(5400.5f), "5400.5"},
      {Write(1e21), "1e+21"},
      {Write(std::numeric_limits<double>::max()), "1.7976931348623157e+308"},
      {Write(std::numeric_limits<double>::quiet_NaN()), "0"},
      {Write(-std::numeric_limits<double>::infinity()), "0"},
      {Write(std::numeric_limits<float>::infinity()), "0"},
      {Write(-42), "-42"},
      {Write(INT_MIN), "-2147483648"},
      {Write(INT_MAX), "2147483647"},
      {Write(LLONG_MIN), "-9223372036854775808"},
      {Write(ULLONG_MAX), "18446744073709551615"},
      {Write(true), "true"},
      {Write(std::vector<bool>{false, true}), "[false,true]"},
  };
  for (const auto& [got, want] : cases) EXPECT_EQ(got, want);
  // This sum is not the double nearest to 0.3, so it comes back equal only if enough digits were
  // written.
  EXPECT_EQ(Read<double>(Write(0.1 + 0.2)), 0.1 + 0.2);
  EXPECT_EQ(Read<float>(Write(1.1f)), 1.1f);
}

TEST(JsonWrite, RecordsInDeclaredOrderBaseFirst) {
  Reply reply;
  reply.status = "OK";
  reply.payload = {-1, "x"};
  EXPECT_EQ(Write(reply), R"({"status":"OK","version":"","payload":{"a":-1,"b":"x"}})");
}

struct Empty {
  // A record may have no keys at all; the visitor is then simply not called.
  template <class V> void Fields(V&) {}
};

// Absent means an optional without a value or an Any without text. Empty strings, lists and maps
// are values and are written.
TEST(JsonWrite, LeavesOutWhatIsAbsent) {
  Sample s;
  // note, extra and raw are missing from the text, while the empty numbers, list and dict are
  // there.
  EXPECT_EQ(Write(s), R"({"flag":false,"count":7,"big":0,"level":0,"ratio":0.25,"value":0,"text":"dflt",)"
                      R"("inner":{"a":1,"b":"b"},"numbers":[],"list":[],"dict":{}})");
  // Setting the optional is what counts, not its content: an empty note and a default Inner are
  // both written from here on.
  s.note = "";
  s.extra = Inner{};
  s.raw.text = R"({"k":[1]})";
  EXPECT_EQ(Write(s), R"({"flag":false,"count":7,"big":0,"level":0,"ratio":0.25,"value":0,"text":"dflt",)"
                      R"("inner":{"a":1,"b":"b"},"numbers":[],"list":[],"dict":{},"note":"",)"
                      R"("extra":{"a":1,"b":"b"},"raw":{"k":[1]}})");
  // Inside arrays an absent value keeps its place as null; in maps it is left out.
  EXPECT_EQ(Write(std::vector<std::optional<int>>{1, std::nullopt}), "[1,null]");
  EXPECT_EQ(Write(std::vector<Any>{Any{}, Any{"2"}}), "[null,2]");
  EXPECT_EQ(Write(std::map<std::string, std::optional<int>>{{"a", std::nullopt}, {"b", 2}}), R"({"b":2})");
  EXPECT_EQ(Write(std::optional<int>{}), "null");
  EXPECT_EQ(Write(Envelope{}), R"({"status":"","version":""})");
  EXPECT_EQ(Write(Empty{}), "{}");
  EXPECT_EQ(Write(std::map<std::string, int>{}), "{}");
  EXPECT_EQ(Write(std::vector<Inner>{}), "[]");
}

// Adds to Sample what it does not have: 64-bit unsigned, lists of bool, of lists and of optionals,
// and maps to numbers and to records.
struct AllTypes {
  bool yes = false;
  int i = 0;
  long long ll = 0;
  unsigned u = 0;
  std::uint64_t u64 = 0;
  float f = 0;
  double d = 0;
  std::string s;
  Inner inner;
  std::vector<int> ints;
  std::vector<std::string> strings;
  std::vector<bool> bools;
  std::vector<std::vector<int>> grid;
  std::vector<Inner> records;
  std::vector<std::optional<int>> holes;
  std::map<std::string, int> counts;
  std::map<std::string, Inner> byName;
  std::optional<std::string> maybeText;
  std::optional<int> maybeZero;
  std::optional<Inner> maybeRecord;
  Any any;
  template <class V> void Fields(V& v) {
    v("yes", yes);
    v("i", i);
    v("ll", ll);
    v("u", u);
    v("u64", u64);
    v("f", f);
    v("d", d);
    v("s", s);
    v("inner", inner);
    v("ints", ints);
    v("strings", strings);
    v("bools", bools);
    v("grid", grid);
    v("records", records);
    v("holes", holes);
    v("counts", counts);
    v("byName", byName);
    v("maybeText", maybeText);
    v("maybeZero", maybeZero);
    v("maybeRecord", maybeRecord);
    v("any", any);
  }
  bool operator==(const AllTypes&) const = default;
};

TEST(JsonRoundTrip, EveryFieldType) {
  AllTypes all;
  all.yes = true;
  all.i = INT_MIN;
  all.ll = LLONG_MAX;
  all.u = UINT_MAX;
  // Has no exact double, so both directions must handle it as an unsigned integer.
  all.u64 = UINT64_MAX;
  all.f = 0.1f;
  all.d = 1e-7;
  all.s = "line\n\"q\" \xC3\xA9";
  all.inner = {2, "two"};
  all.ints = {-1, 0, 1};
  all.strings = {"", "a"};
  all.bools = {true, false};
  all.grid = {{}, {1, 2}};
  all.records = {{3, "c"}};
  // A hole and a real zero side by side: null must come back as nullopt and 0 as a value.
  all.holes = {std::nullopt, 0};
  // std::map sorts its keys, so the empty key is written before "x" although it is given second
  // here.
  all.counts = {{"x", 1}, {"", 0}};
  all.byName = {{"n", {4, "d"}}};
  all.maybeText = "";
  all.maybeZero = 0;
  all.any.text = R"({"free":[1,"form"]})";
  const std::string json = Write(all);
  // maybeRecord was not set and is missing from the text. The literal is interrupted for the
  // accented letter because raw strings do not interpret hex escapes.
  EXPECT_EQ(json, R"({"yes":true,"i":-2147483648,"ll":9223372036854775807,"u":4294967295,)"
                  R"("u64":18446744073709551615,"f":0.1,"d":1e-07,"s":"line\n\"q\" )"
                  "\xC3\xA9"
                  R"(","inner":{"a":2,"b":"two"},"ints":[-1,0,1],"strings":["","a"],"bools":[true,false],)"
                  R"("grid":[[],[1,2]],"records":[{"a":3,"b":"c"}],"holes":[null,0],"counts":{"":0,"x":1},)"
                  R"("byName":{"n":{"a":4,"b":"d"}},"maybeText":"","maybeZero":0,"any":{"free":[1,"form"]}})");
  LogCapture log;
  EXPECT_TRUE(Read<AllTypes>(json) == all);
  // A value written by Write must read back without a single mismatch.
  EXPECT_EQ(log.Text(), "");
}

// ---- Records against objects of any shape ----

// Objects as servers send them: keys in any order, repeated, mixed with unknown ones. Only the last occurrence
// of each key counts.
TEST(JsonRead, MembersInAnyOrderAndRepeated) {
  struct Case {
    const char* json;
    Inner expected;
    const char* log = "";
  };
  // In the third case the last a is null, so the field gets its default 1 and not the 9 before it.
  // In the fifth the wrong value is overtaken by a good one and never logged; reversed, the 4 is
  // lost and the warning appears. Keys inside nested objects do not count for the outer record.
  const Case cases[] = {
      {R"({"b":"x","a":5})", {5, "x"}},
      {R"({"a":1,"b":"x","a":2,"b":"y","a":3})", {3, "y"}},
      {R"({"b":"x","a":9,"b":"y","a":null})", {1, "y"}},
      {R"({"a":null,"a":9})", {9, "b"}},
      {R"({"a":"SECRET","a":4})", {4, "b"}},
      {R"({"a":4,"a":"SECRET"})", {1, "b"}, "json: a: expected integer, got string\n"},
      {R"({"z1":0,"a":4,"z2":[1,{"a":7}],"b":"q","z3":{"b":"no"},"A":8,"bb":"w"})", {4, "q"}},
      {R"({"a":2,"b":"x","a":{"a":7}})", {1, "x"}, "json: a: expected integer, got object\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    LogCapture log;
    EXPECT_EQ(Read<Inner>(c.json), c.expected);
    EXPECT_EQ(log.Text(), c.log);
    EXPECT_FALSE(log.Contains("SECRET"));
  }
}

// Keys alike in length and first, middle and last bytes, so that shortcuts keyed on them get tested.
constexpr const char* kWideKeys[] = {"a", "b", "ab", "ba", "aa", "abc", "acb", "abba", "acca", "id", "ids", "name"};
// Near misses of the declared keys: parts of them, longer forms, another case, and abba and abca
// differing in a single middle letter.
constexpr const char* kStrangers[] = {"c", "abd", "nam", "names", "i", "", "A", "aba", "abca"};
constexpr int kWideCount = static_cast<int>(std::size(kWideKeys));

struct Wide {
  // Has no initial values, so whoever makes a Wide must fill it before reading into it.
  int values[kWideCount];
  template <class V> void Fields(V& v) {
    // Fields may also produce its keys in a loop, as long as every call pairs a key with its
    // field.
    for (int i = 0; i < kWideCount; ++i) v(kWideKeys[i], values[i]);
  }
};

// Random objects over Wide's keys and strangers to them, read fresh and over earlier values, against the rule
// itself: each field takes its key's last occurrence; a last null or a last value of the wrong kind leaves it as
// it was (and the latter is logged once).
TEST(JsonRead, LastOccurrenceWinsInRandomObjects) {
  std::mt19937 random(99);
  enum class Last { None, Value, Null, Wrong };
  for (int round = 0; round < 2000; ++round) {
    // The model of the expected result. Empty braces set every entry to None, the first
    // enumerator, meaning that the key did not occur.
    Last last[kWideCount] = {};
    int lastValue[kWideCount] = {};
    std::string json = "{";
    const int members = static_cast<int>(random() % 30);
    for (int m = 0; m < members; ++m) {
      // Mostly in declared order, as documents are, with jumps, repeats and strangers.
      const bool stranger = random() % 5 == 0;
      // Two times in three this is the next key in declared order, otherwise any key. With up to
      // 29 members for 12 keys, repeats are common.
      const int field = random() % 3 ? m % kWideCount : static_cast<int>(random() % kWideCount);
      const char* key = stranger ? kStrangers[random() % std::size(kStrangers)] : kWideKeys[field];
      if (m > 0) json += ',';
      json += std::string("\"") + key + "\":";
      switch (random() % 6) {
      case 0:
        json += "null";
        // Overwrites what an earlier occurrence recorded, so at the end the model knows the last
        // one alone. Strangers are not recorded, since they must have no effect.
        if (!stranger) last[field] = Last::Null;
        break;
      case 1:
        json += random() % 2 ? R"("SECRET")" : R"({"a":1})";
        if (!stranger) last[field] = Last::Wrong;
        break;
      default: {
        // Values are 0 to 999, so they cannot be mistaken for the starting values, -1 or 5000 and
        // up.
        const int value = static_cast<int>(random() % 1000);
        json += std::to_string(value);
        if (!stranger) last[field] = Last::Value, lastValue[field] = value;
      }
      }
    }
    json += '}';
    SCOPED_TRACE(json);
    for (const bool overlay : {false, true}) {
      Wide wide;
      // A different starting value for every field, so a value written to the wrong field would
      // show.
      for (int i = 0; i < kWideCount; ++i) wide.values[i] = overlay ? 5000 + i : -1;
      LogCapture log;
      ReadInto(json, wide);
      int wrong = 0;
      for (int i = 0; i < kWideCount; ++i) {
        SCOPED_TRACE(kWideKeys[i]);
        const int before = overlay ? 5000 + i : -1;
        // A missing key, a last null and a last wrong value all leave the starting value in place.
        EXPECT_EQ(wide.values[i], last[i] == Last::Value ? lastValue[i] : before);
        if (last[i] == Last::Wrong) {
          ++wrong;
          EXPECT_TRUE(log.Contains(std::string("json: ") + kWideKeys[i] + ": expected integer, got "));
        }
      }
      // One line per wrongly ended key and none for wrong values that were overtaken. At most 12
      // lines can come up, below the 20 after which mismatches are merely counted.
      EXPECT_EQ(std::count(log.Text().begin(), log.Text().end(), '\n'), wrong);
      EXPECT_FALSE(log.Contains("SECRET"));
    }
  }
}

// A key declared twice is served to both fields.
struct Twice {
  int first = 0;
  std::string between;
  int second = 0;
  template <class V> void Fields(V& v) {
    v("n", first);
    v("between", between);
    v("n", second);
  }
};

// The fields differ in position but share a key, so a reader that ticks off a key at its first
// match would leave second at 0.
TEST(JsonRead, AKeyDeclaredTwiceFillsBothFields) {
  const Twice both = Read<Twice>(R"({"n":1,"between":"x","n":3})");
  EXPECT_EQ(both.first, 3);
  EXPECT_EQ(both.second, 3);
  EXPECT_EQ(both.between, "x");
  // The null comes last and counts for both fields, so neither may take the 1 before it.
  const Twice gone = Read<Twice>(R"({"n":1,"n":null})");
  EXPECT_EQ(gone.first, 0);
  EXPECT_EQ(gone.second, 0);
}

// A Fields whose keys depend on the record's state, made up at the call: each read still finds its keys.
struct Shifting {
  int which = 0;
  int value = 0;
  // The key is a temporary string that is gone once the call returns. A visitor must compare or
  // copy it at once and cannot recognise it later by its address.
  template <class V> void Fields(V& v) { v(std::string(which ? "second" : "first"), value); }
};

// Reads the same type with two different keys. Anything the reader remembers about the type from
// the first read must not decide the second.
TEST(JsonRead, FieldsNamingOtherKeysThanBefore) {
  EXPECT_EQ(Read<Shifting>(R"({"first":1,"second":2})").value, 1);
  Shifting other;
  other.which = 1;
  // The record now asks for "second", whose last occurrence is 2. The first member in the document
  // also has that key, but its 7 is overtaken.
  ReadInto(R"({"second":7,"first":1,"second":2})", other);
  EXPECT_EQ(other.value, 2);
  other.value = 9;
  ReadInto(R"({"first":1,"second":null})", other);
  EXPECT_EQ(other.value, 9);
}

// ---- Ordered maps ----

using Strings = OrderedMap<std::string, std::string>;
using Pairs = std::vector<std::pair<std::string, std::string>>;

// Copies the entries into a list of pairs, whose comparison takes the order into account.
Pairs Entries(const Strings& map) { return {map.begin(), map.end()}; }

// Has an ordered map on its own, one inside an optional, and an ordinary record after them.
struct Variables {
  Strings vars;
  std::optional<OrderedMap<std::string, int>> counts;
  Inner inner;
  template <class V> void Fields(V& v) {
    v("vars", vars);
    v("counts", counts);
    v("inner", inner);
  }
};

TEST(JsonOrderedMap, ReadsInDocumentOrder) {
  struct Case {
    const char* json;
    Pairs expected;
    const char* log = "";
  };
  // A repeated key keeps its first place, so z, a, z, a, z ends as z then a with the last values.
  // Removal gives the place up: z set, nulled and set again after m ends behind m.
  const Case cases[] = {
      {R"({"z":"1","a":"2","m":"3"})", {{"z", "1"}, {"a", "2"}, {"m", "3"}}},
      {R"({})", {}},
      // A repeated key: the last value, where the key first stood.
      {R"({"z":"1","a":"2","z":"3","a":"4","z":"5"})", {{"z", "5"}, {"a", "4"}}},
      // A later null or rejected value removes the entry; stored again, it goes last.
      {R"({"z":"1","a":"2","z":null})", {{"a", "2"}}},
      {R"({"z":"1","a":"2","z":null,"m":"3","z":"4"})", {{"a", "2"}, {"m", "3"}, {"z", "4"}}},
      {R"({"z":"1","a":"2","z":["SECRET"]})", {{"a", "2"}}, "json: vars.*: expected string, got array\n"},
      {R"({"z":{"SECRET":1},"z":"1"})", {{"z", "1"}}, "json: vars.*: expected string, got object\n"},
      {R"({"gone":null,"n":12,"f":0.5})", {{"n", "12"}, {"f", "0.5"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    LogCapture log;
    const Variables read = Read<Variables>(std::string(R"({"vars":)") + c.json + "}");
    EXPECT_EQ(Entries(read.vars), c.expected);
    // Removed entries must not be counted, even if the map still keeps room for them inside.
    EXPECT_EQ(read.vars.Size(), c.expected.size());
    EXPECT_EQ(log.Text(), c.log);
    EXPECT_FALSE(log.Contains("SECRET"));
  }
}

TEST(JsonOrderedMap, PresenceNestingAndOverlay) {
  // Absent or null: not engaged; present, even empty: engaged.
  EXPECT_FALSE(Read<Variables>(R"({"counts":null})").counts);
  EXPECT_TRUE(Read<Variables>(R"({"counts":{}})").counts);
  LogCapture log;
  // A value of the wrong kind leaves the optional without a value, just as null does, but with a
  // warning.
  EXPECT_FALSE(Read<Variables>(R"({"counts":[1]})").counts);
  EXPECT_EQ(log.Text(), "json: counts: expected object, got array\n");

  // Records in a list, each with its own order.
  const auto list = Read<std::vector<Variables>>(
      R"([{"vars":{"b":"1","a":"2"},"inner":{"a":3}},{"counts":{"y":1,"x":2,"y":3}},{"vars":{"a":"x"}}])");
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(Entries(list[0].vars), (Pairs{{"b", "1"}, {"a", "2"}}));
  EXPECT_EQ(list[0].inner.a, 3);
  EXPECT_TRUE(list[1].vars.Empty());
  ASSERT_TRUE(list[1].counts);
  // y keeps the first place it had in the document and takes its later value, 3.
  EXPECT_EQ(std::vector(list[1].counts->begin(), list[1].counts->end()),
            (std::vector<std::pair<std::string, int>>{{"y", 3}, {"x", 2}}));
  EXPECT_EQ(Entries(list[2].vars), (Pairs{{"a", "x"}}));

  // Like any map, a present one replaces what was there; an absent one keeps it.
  Variables kept;
  kept.vars.Set("old", "x");
  // vars does not occur in this text, so the entry set beforehand survives.
  ReadInto(R"({"inner":{}})", kept);
  EXPECT_EQ(Entries(kept.vars), (Pairs{{"old", "x"}}));
  ReadInto(R"({"vars":{"new":"y","newer":"z"}})", kept);
  EXPECT_EQ(Entries(kept.vars), (Pairs{{"new", "y"}, {"newer", "z"}}));

  // At the top.
  const auto top = Read<OrderedMap<std::string, int>>(R"({"b":2,"a":1})");
  EXPECT_EQ(std::vector(top.begin(), top.end()), (std::vector<std::pair<std::string, int>>{{"b", 2}, {"a", 1}}));
  EXPECT_THROW(ReadAs<Strings>("[]"), ParseError);
}

TEST(JsonOrderedMap, WritesInStoredOrder) {
  Variables v;
  v.vars.Set("zeta", "1");
  v.vars.Set("alpha", "2\"");
  v.vars.Set("mid", "3");
  // Set on an existing key changes the value in place. Erase followed by Set moves alpha to the
  // end, which gives zeta, mid, alpha.
  v.vars.Set("zeta", "9");
  v.vars.Erase("alpha");
  v.vars.Set("alpha", "4");
  v.counts.emplace().Set("b", 1);
  const std::string json = Write(v);
  EXPECT_EQ(json, R"({"vars":{"zeta":"9","mid":"3","alpha":"4"},"counts":{"b":1},"inner":{"a":1,"b":"b"}})");
  const Variables back = Read<Variables>(json);
  EXPECT_EQ(Entries(back.vars), Entries(v.vars));
  EXPECT_EQ(Write(back), json);

  // Entries with nothing to say are left out, as in any map.
  OrderedMap<std::string, std::optional<int>> holes;
  // The key is in the map but its value is absent, so there is nothing to write for it.
  holes.Set("a", std::nullopt);
  holes.Set("b", 2);
  EXPECT_EQ(Write(holes), R"({"b":2})");
  EXPECT_EQ(Write(Strings{}), "{}");
}

// Time allowed for work that takes a small fraction of it when linear; a scan per key would take minutes.
// Unoptimised and sanitised builds run some ten times slower.
#if defined(NDEBUG) && !defined(__SANITIZE_ADDRESS__)
constexpr double kLinearBudgetSeconds = 1.0;
#else
// Applies when NDEBUG is not defined or the address sanitizer macro is.
constexpr double kLinearBudgetSeconds = 10.0;
#endif

// A document may hold an object of very many keys, and then take them back one by one.
TEST(JsonOrderedMap, AHundredThousandKeysReadQuickly) {
  constexpr int kCount = 100000;
  std::string json = "{";
  for (int i = 0; i < kCount; ++i) json += "\"v" + std::to_string(i) + "\":\"" + std::to_string(i) + "\",";
  // Taken while json still ends in a comma, so that the nulls can be appended directly. The text
  // then sets 100000 keys and removes every one of them, in the same order.
  std::string removals = json;
  for (int i = 0; i < kCount; ++i) removals += "\"v" + std::to_string(i) + "\":null,";
  json.back() = '}';
  // The nulls leave a comma at the end, which this last member makes use of. It is also the one
  // entry that may remain.
  removals += R"("last":"1"})";

  // A steady clock is not moved when the system time is set, so the measured span cannot jump.
  const auto start = std::chrono::steady_clock::now();
  const Strings many = Read<Strings>(json);
  const Strings few = Read<Strings>(removals);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  ASSERT_EQ(many.Size(), static_cast<std::size_t>(kCount));
  EXPECT_EQ(many.begin()->first, "v0");
  EXPECT_EQ(*many.Find("v99999"), "99999");
  EXPECT_EQ(Entries(few), (Pairs{{"last", "1"}}));
  EXPECT_LT(seconds, kLinearBudgetSeconds);

  // The same object read as a record: its fields are found as quickly.
  std::string record = json;
  // Opens the finished object again by turning its closing brace into a comma.
  record.back() = ',';
  record += R"("a":5,"b":"x","a":6})";
  const auto recordStart = std::chrono::steady_clock::now();
  // Inner knows none of the 100000 keys before its own, so they all have to be passed over
  // quickly, and the last a must still win over the first.
  EXPECT_EQ(Read<Inner>(record), (Inner{6, "x"}));
  EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - recordStart).count(),
            kLinearBudgetSeconds);
}

} // namespace
} // namespace engine::json
