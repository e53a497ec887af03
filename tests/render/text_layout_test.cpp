/*
 * Checks the UTF-8 decoder and the line breaker against tables of inputs and expected results.
 * Layout runs on fake font metrics, so a line's width is 10 times its code points and can be
 * worked out by hand. Runs hold byte offsets into the source text, which the tests cut out again
 * to compare.
 */
#include "render/text_layout.h"

#include <gtest/gtest.h>

#include <string>

namespace eng::render {
namespace {

// Every code point is 10 px wide; symbols (U+2000 and up) come from face 1.
class TenPixels : public TextMetrics {
 public:
  int faceFor(char32_t cp) override { return cp >= 0x2000 ? 1 : 0; }
  float width(int, std::string_view s) override { return 10.f * countCodePoints(s); }
  float lineHeight() override { return 12; }
};

// Joins the half-open byte ranges of the runs, so a space dropped at a break is missing from the
// result too.
std::string lineText(std::string_view text, const TextLine& line) {
  std::string out;
  for (const TextRun& r : line.runs) out += text.substr(r.begin, r.end - r.begin);
  return out;
}

TEST(Utf8, DecodesAndReplacesMalformedBytes) {
  struct Case {
    std::string bytes;
    std::vector<char32_t> expected;
  } cases[] = {
      {"a\xC3\xA9", {'a', 0xE9}},       // é
      {"\xE2\x9C\x93", {0x2713}},       // ✓
      {"\xF0\x9F\x98\x80", {0x1F600}},  // four bytes
      {"\xC0\xAF", {0xFFFD}},           // overlong '/'
      {"\xE2\x9C", {0xFFFD, 0xFFFD}},   // cut short
      {"\xED\xA0\x80", {0xFFFD}},       // surrogate
      {"\x80z", {0xFFFD, 'z'}},         // stray continuation byte
  };
  for (const Case& c : cases) {
    std::vector<char32_t> got;
    // decodeUtf8 moves i itself, past malformed bytes too, or this loop would not end. The
    // cut-short E2 9C gives one replacement per byte, while the overlong C0 AF is consumed whole
    // and gives one.
    for (size_t i = 0; i < c.bytes.size();) got.push_back(decodeUtf8(c.bytes, i));
    EXPECT_EQ(got, c.expected) << c.bytes;
  }
  EXPECT_EQ(countCodePoints("Olá ✓"), 5u);
}

TEST(TextLayout, WrapsAtSpacesAndBreaksLongWords) {
  struct Case {
    std::string text;
    // 0 turns wrapping off. At 35, three letters (30) fit and a fourth (40) goes to the next line.
    float wrap;
    std::vector<std::string> lines;
    std::vector<float> widths;
  } cases[] = {
      {"hello world", 0, {"hello world"}, {110}},
      {"aa bb cc", 50, {"aa bb", "cc"}, {50, 20}},  // exactly fitting stays on the line
      {"aa bb", 30, {"aa", "bb"}, {20, 20}},        // the space at a break is dropped
      {"abcdefghij", 35, {"abc", "def", "ghi", "j"}, {30, 30, 30, 10}},
      {"a\n\nb", 0, {"a", "", "b"}, {10, 0, 10}},
      {"ab \r\n  c", 0, {"ab ", "  c"}, {30, 30}},  // typed spaces count (caret)
      {"x abcdefgh", 40, {"x", "abcd", "efgh"}, {10, 40, 40}},
      {"", 50, {""}, {0}},
  };
  TenPixels m;
  for (const Case& c : cases) {
    const TextLayout l = layoutText(c.text, c.wrap, 1, m);
    std::vector<std::string> lines;
    std::vector<float> widths;
    for (const TextLine& line : l.lines) {
      lines.push_back(lineText(c.text, line));
      widths.push_back(line.width);
    }
    EXPECT_EQ(lines, c.lines) << c.text;
    // Exact comparison works because these small multiples of 10 have exact float values.
    EXPECT_EQ(widths, c.widths) << c.text;
    EXPECT_FLOAT_EQ(l.height, 12.f * c.lines.size()) << c.text;
  }
}

TEST(TextLayout, SplitsRunsByFaceAndSpacesLines) {
  TenPixels m;
  const std::string text = "ok ✓ done";
  const TextLayout l = layoutText(text, 0, 1.5f, m);
  ASSERT_EQ(l.lines.size(), 1u);
  const auto& runs = l.lines[0].runs;
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[0].face, 0);
  EXPECT_EQ(text.substr(runs[0].begin, runs[0].end - runs[0].begin), "ok ");
  EXPECT_EQ(runs[1].face, 1);
  // The space after the symbol stays in its run, so the last run starts at (3 + 2) x 10 = 50.
  EXPECT_EQ(text.substr(runs[1].begin, runs[1].end - runs[1].begin), "✓ ");
  EXPECT_FLOAT_EQ(runs[1].x, 30);
  EXPECT_FLOAT_EQ(runs[2].x, 50);
  EXPECT_FLOAT_EQ(l.width, 90);

  const TextLayout two = layoutText("a\nb", 0, 1.5f, m);
  EXPECT_FLOAT_EQ(two.lineStep, 18);
  // The second line adds a step of 12 x 1.5 = 18, while the first counts its plain height.
  EXPECT_FLOAT_EQ(two.height, 12 + 18);
}

}  // namespace
}  // namespace eng::render
