// The s-expression reader and the frame splitter on their own.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "monitor/frames.h"
#include "monitor/sexp.h"
#include "realmonitor/recording.h"

namespace {

using realmonitor::FrameSplitter;
using realmonitor::SexpReader;

TEST(SexpReader, ReadsListsAndAtomsOrDeclinesMalformedText) {
  struct Case {
    std::string text;
    bool ok;
    size_t roots;
  };
  // Depth is limited inclusively: kMaxDepth nested lists read as one root, one level more is
  // declined. The last text is given an explicit length of 5, since a plain literal would end at
  // the zero byte and leave the unbalanced "(a".
  const std::vector<Case> cases = {
      {"(a b)(c)", true, 2},
      {"((time 1.5))(RDS 0 1)((nd(nd))(nd))", true, 3},
      {"", true, 0},
      {"  atom  ", true, 1},
      {"(a (b c)", false, 0},
      {"(a))", false, 0},
      {")", false, 0},
      {std::string(SexpReader::kMaxDepth + 1, '(') + std::string(SexpReader::kMaxDepth + 1, ')'), false, 0},
      {std::string(SexpReader::kMaxDepth, '(') + std::string(SexpReader::kMaxDepth, ')'), true, 1},
      {std::string("(a\0b)", 5), true, 1},
  };
  for (const Case& c : cases) {
    SexpReader r;
    EXPECT_EQ(r.Read(c.text), c.ok) << c.text.substr(0, 40);
    if (c.ok) {
      EXPECT_EQ(r.Roots().size(), c.roots) << c.text.substr(0, 40);
    }
  }
}

TEST(SexpReader, KeepsOrderAndNesting) {
  SexpReader r;
  ASSERT_TRUE(r.Read("(SLT 1 -2.5e-3 x)(nd (nd TRF))"));
  ASSERT_EQ(r.Roots().size(), 2u);
  EXPECT_EQ(r.Head(r.Roots()[0]), "SLT");
  EXPECT_EQ(r.Count(r.Roots()[0]), 4);
  std::vector<std::string> atoms;
  // Children form a chain of indices: firstChild starts it, next continues it and a negative index
  // ends it.
  for (int32_t c = r.At(r.Roots()[0]).firstChild; c >= 0; c = r.At(c).next) atoms.emplace_back(r.At(c).atom);
  EXPECT_EQ(atoms, (std::vector<std::string>{"SLT", "1", "-2.5e-3", "x"}));
  // In the second root the first child is the atom nd, so its next is the list (nd TRF), which
  // counts 2 with its head included.
  const int32_t inner = r.At(r.At(r.Roots()[1]).firstChild).next;
  EXPECT_EQ(r.Head(inner), "nd");
  EXPECT_EQ(r.Count(inner), 2);
}

TEST(SexpReader, NumbersMustBeWholeAndFinite) {
  struct Case {
    std::string atom;
    bool ok;
    double value;
  };
  // Eighty ones make a finite number, about 1.1e79, and are declined all the same; 1e999 is beyond
  // the range of a double.
  const std::vector<Case> cases = {{"1", true, 1},       {"-8.74228e-08", true, -8.74228e-08},
                                   {"0.3", true, 0.3},   {"nan", false, 0},
                                   {"inf", false, 0},    {"1.5x", false, 0},
                                   {"", false, 0},       {"1e999", false, 0},
                                   {std::string(80, '1'), false, 0}};
  for (const Case& c : cases) {
    double v = 0;
    EXPECT_EQ(realmonitor::AtomToDouble(c.atom, v), c.ok) << c.atom;
    if (c.ok) {
      EXPECT_DOUBLE_EQ(v, c.value) << c.atom;
    }
  }
  long n = 0;
  EXPECT_TRUE(realmonitor::AtomToInt("12", n));
  EXPECT_EQ(n, 12);
  EXPECT_FALSE(realmonitor::AtomToInt("1.5", n));
  // Twenty nines exceed even a 64-bit long, whose limit is about 9.2e18.
  EXPECT_FALSE(realmonitor::AtomToInt("99999999999999999999", n));
}

// The recording cut into pieces of every kind gives the same frames.
TEST(FrameSplitter, AnyChunkingGivesTheRecordedFrames) {
  const std::string bytes = realmonitortest::RecordingBytes();
  const std::vector<std::string> expected = realmonitortest::RecordingFrames();
  ASSERT_FALSE(expected.empty());
  std::mt19937 rng(7);
  // A chunk of 0 selects random pieces of 1 to 9000 bytes, the same on each run because the seed
  // is fixed. bytes.size() delivers the whole recording in one Append.
  for (const size_t chunk : {size_t{1}, size_t{3}, size_t{4096}, bytes.size(), size_t{0}}) {
    FrameSplitter s;
    std::vector<std::string> got;
    std::string frame;
    size_t at = 0;
    while (at < bytes.size()) {
      size_t n = chunk == 0 ? 1 + rng() % 9000 : chunk;
      n = std::min(n, bytes.size() - at);
      // One Append can complete several frames or none, so the splitter is drained after each.
      s.Append(bytes.data() + at, n);
      at += n;
      while (s.Next(frame) == FrameSplitter::Result::kFrame) got.push_back(frame);
    }
    EXPECT_EQ(got, expected) << "chunk " << chunk;
    EXPECT_EQ(s.Pending(), 0u);
  }
}

TEST(FrameSplitter, AnOversizedLengthDamagesTheStreamForGood) {
  FrameSplitter s(1000);
  const std::string ok = realmonitor::EncodeFrame("(a)");
  // The prefix reads 0x7fffffff, far over the limit of 1000. The valid frame behind it is not
  // returned, because without a usable length the start of the next frame is unknown.
  const std::string huge("\x7f\xff\xff\xff", 4);
  const std::string bytes = ok + huge + ok;
  s.Append(bytes.data(), bytes.size());
  std::string frame;
  EXPECT_EQ(s.Next(frame), FrameSplitter::Result::kFrame);
  EXPECT_EQ(frame, "(a)");
  EXPECT_EQ(s.Next(frame), FrameSplitter::Result::kDamaged);
  EXPECT_EQ(s.Next(frame), FrameSplitter::Result::kDamaged);
}

TEST(FrameSplitter, EncodesTheLengthBigEndian) {
  const std::string body(300, 'x');
  const std::string f = realmonitor::EncodeFrame(body);
  ASSERT_EQ(f.size(), 304u);
  // 300 is 1 * 256 + 44, hence the bytes 0, 0, 1 and 0x2c. The explicit length keeps the leading
  // zeros, at which the literal would otherwise end.
  EXPECT_EQ(f.substr(0, 4), std::string("\0\0\x01\x2c", 4));
  EXPECT_EQ(realmonitor::EncodeFrame("(syn)"), std::string("\0\0\0\5(syn)", 9));
}

}  // namespace
