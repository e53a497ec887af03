/*
 * Turns text into positioned lines of single-face runs, using widths supplied by a TextMetrics.
 * layoutText cuts the text at newlines and gives each piece to one Breaker, whose paragraph method
 * picks the line breaks and whose pushLine stores the finished lines. Runs hold byte offsets into
 * the text, so ranges are cut at code point boundaries. The overall size is worked out once the
 * lines are known.
 */
#include "render/text_layout.h"

#include <algorithm>

namespace eng::render {

// The caller must keep i below s.size(). E2 82 AC decodes as 0x2, then 0x82, then 0x20AC. A bad
// lead byte, a sequence cut short or a bad continuation moves i by one byte, so decoding resumes
// at the next one.
char32_t decodeUtf8(std::string_view s, size_t& i) {
  const auto c = static_cast<unsigned char>(s[i]);
  if (c < 0x80) {
    ++i;
    return c;
  }
  int len = 0;
  char32_t cp = 0;
  if ((c & 0xE0) == 0xC0) {
    len = 2, cp = c & 0x1F;
  } else if ((c & 0xF0) == 0xE0) {
    len = 3, cp = c & 0x0F;
  } else if ((c & 0xF8) == 0xF0) {
    len = 4, cp = c & 0x07;
  } else {
    ++i;
    return 0xFFFD;
  }
  if (i + len > s.size()) {
    ++i;
    return 0xFFFD;
  }
  for (int k = 1; k < len; ++k) {
    const auto cc = static_cast<unsigned char>(s[i + k]);
    if ((cc & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (cc & 0x3F);
  }
  i += len;
  static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
  // Overlong forms, surrogates and values past U+10FFFF are replaced only after their full length
  // is skipped: C0 80 gives one U+FFFD, not two.
  if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0xFFFD;
  return cp;
}

size_t countCodePoints(std::string_view s) {
  size_t n = 0;
  for (size_t i = 0; i < s.size(); ++n) decodeUtf8(s, i);
  return n;
}

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t'; }

class Breaker {
 public:
  Breaker(std::string_view text, float wrap, TextMetrics& m) : text_(text), wrap_(wrap), m_(m) {}

  // Splits [b, e) into runs of one face; spaces join the run they follow.
  template <class F>
  void forEachRun(size_t b, size_t e, F&& fn) {
    // Leading spaces also land in the first run, as runBegin starts at b while face is still
    // unset.
    size_t runBegin = b;
    int face = -1;
    for (size_t i = b; i < e;) {
      const size_t at = i;
      const char32_t cp = decodeUtf8(text_, i);
      if (cp == ' ' || cp == '\t') continue;
      const int f = m_.faceFor(cp);
      if (face == -1) {
        face = f;
      } else if (f != face) {
        fn(face, runBegin, at);
        runBegin = at;
        face = f;
      }
    }
    // A range of nothing but spaces gets face 0; an empty range produces no run.
    if (runBegin < e) fn(face == -1 ? 0 : face, runBegin, e);
  }

  float measure(size_t b, size_t e) {
    float w = 0;
    forEachRun(b, e,
               [&](int f, size_t rb, size_t re) { w += m_.width(f, text_.substr(rb, re - rb)); });
    return w;
  }

  // Each run's x is the line's width so far, so runs sit side by side from 0. An empty range still
  // adds a line, which keeps blank lines in the layout.
  void pushLine(size_t b, size_t e) {
    TextLine line;
    forEachRun(b, e, [&](int f, size_t rb, size_t re) {
      TextRun run{f, rb, re, line.width, m_.width(f, text_.substr(rb, re - rb))};
      line.width += run.width;
      line.runs.push_back(run);
    });
    lines_.push_back(std::move(line));
  }

  // Largest cut in (from, end] such that prefix + [from, cut) fits; at least one code point.
  size_t fitCut(size_t from, size_t end, float prefix) {
    // The first code point is taken without measuring. Even when wrap_ is narrower than one glyph,
    // the caller's loop moves forward and ends.
    size_t best = from;
    decodeUtf8(text_, best);
    for (size_t i = best; i < end;) {
      size_t next = i;
      decodeUtf8(text_, next);
      if (prefix + measure(from, next) > wrap_) break;
      best = i = next;
    }
    return best;
  }

  // Each turn of the loop takes a stretch of spaces and the word after it. lineBegin to lineEnd is
  // the line accepted so far, and lineWidth its width.
  void paragraph(size_t pb, size_t pe) {
    if (wrap_ <= 0) {
      pushLine(pb, pe);
      return;
    }
    size_t lineBegin = pb, lineEnd = pb;
    float lineWidth = 0;
    bool hasWord = false;
    size_t i = pb;
    while (true) {
      const size_t sb = i;
      while (i < pe && isSpace(text_[i])) ++i;
      const size_t se = i;
      if (i == pe) {  // trailing spaces stay: a caret after a typed space must move
        pushLine(lineBegin, pe);
        return;
      }
      const size_t wb = i;
      while (i < pe && !isSpace(text_[i])) ++i;
      const size_t we = i;
      float spaceWidth = se > sb ? measure(sb, se) : 0;
      const float wordWidth = measure(wb, we);
      // With 10-pixel glyphs and a wrap of 50, "abc def" needs 30 + 10 + 30 = 70, so "abc" is
      // pushed and "def" starts a new line. The spaces at the break belong to neither line.
      if (hasWord && lineWidth + spaceWidth + wordWidth > wrap_) {
        pushLine(lineBegin, lineEnd);
        lineBegin = wb;
        lineWidth = spaceWidth = 0;
        hasWord = false;
      }
      size_t p = wb;
      // The word is too wide even at the start of a line, so it is cut into pieces. Leading spaces
      // count as prefix for the first piece only; the remainder stays open for the words that
      // follow.
      if (lineWidth + spaceWidth + wordWidth > wrap_) {
        float prefix = lineWidth + spaceWidth;
        while (p < we && prefix + measure(p, we) > wrap_) {
          const size_t cut = fitCut(p, we, prefix);
          pushLine(lineBegin, cut);
          lineBegin = p = cut;
          prefix = 0;
        }
        lineWidth = measure(lineBegin, we);
      } else {
        lineWidth += spaceWidth + wordWidth;
      }
      lineEnd = we;
      hasWord = true;
    }
  }

  std::vector<TextLine> take() { return std::move(lines_); }

 private:
  std::string_view text_;
  float wrap_;
  TextMetrics& m_;
  std::vector<TextLine> lines_;
};

}  // namespace

TextLayout layoutText(std::string_view text, float wrapWidth, float lineSpacing,
                      TextMetrics& metrics) {
  Breaker breaker(text, wrapWidth, metrics);
  size_t pb = 0;
  while (true) {
    size_t pe = text.find('\n', pb);
    const bool last = pe == std::string_view::npos;
    if (last) pe = text.size();
    size_t content = pe;
    // Drops the carriage return of a CRLF ending, so it is neither measured nor drawn.
    if (content > pb && text[content - 1] == '\r') --content;
    breaker.paragraph(pb, content);
    if (last) break;
    pb = pe + 1;
  }
  TextLayout out;
  out.lines = breaker.take();
  const float lineHeight = metrics.lineHeight();
  out.lineStep = lineHeight * (lineSpacing > 0 ? lineSpacing : 1);
  for (auto& l : out.lines) out.width = std::max(out.width, l.width);
  // The last line adds its plain height, not a full step: three lines of height 20 at spacing 1.5
  // give 20 + 30 * 2 = 80. Each paragraph pushes at least one line, so size() - 1 cannot wrap
  // around.
  out.height = lineHeight + out.lineStep * static_cast<float>(out.lines.size() - 1);
  return out;
}

}  // namespace eng::render
