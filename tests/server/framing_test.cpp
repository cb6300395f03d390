/*
 * Checks message framing on a byte stream: EncodeFrame puts a four-byte length before a text,
 * FrameReader takes bytes in portions through Feed, and Next hands out complete texts. Next
 * returns false while a text is incomplete and after a length over the reader's limit.
 */
#include <gtest/gtest.h>

#include "practice/framing.h"

using practice::EncodeFrame;
using practice::FrameReader;

TEST(Framing, EncodesBigEndianLengthThenText) {
  EXPECT_EQ(EncodeFrame(""), std::string("\0\0\0\0", 4));
  EXPECT_EQ(EncodeFrame("(syn)"), std::string("\0\0\0\5(syn)", 9));
  // The mask leaves 0x0304, or 772 bytes. Its two length bytes differ, so a swapped byte order
  // would show.
  const std::string big(0x01020304 & 0xffff, 'x');  // 0x0304 bytes
  EXPECT_EQ(EncodeFrame(big).substr(0, 4), std::string("\0\0\x03\x04", 4));
}

TEST(Framing, ReassemblesFramesWhateverTheChunking) {
  const std::string stream = EncodeFrame("(he1 1.7)") + EncodeFrame("") + EncodeFrame("(say hi)");
  const std::vector<std::string> expected = {"(he1 1.7)", "", "(say hi)"};
  // Chunks of 1 and 3 bytes split even the length prefix; the last size delivers the whole stream
  // in one Feed, so Next must yield three texts in a row.
  for (std::size_t chunk : {std::size_t(1), std::size_t(3), std::size_t(5), stream.size()}) {
    FrameReader reader;
    std::vector<std::string> got;
    for (std::size_t i = 0; i < stream.size(); i += chunk) {
      reader.Feed(stream.data() + i, std::min(chunk, stream.size() - i));
      std::string text;
      while (reader.Next(text)) got.push_back(text);
    }
    EXPECT_EQ(got, expected) << "chunk " << chunk;
    EXPECT_EQ(reader.Pending(), 0u);
  }
}

TEST(Framing, KeepsBinaryBytesAndWaitsForTheWholeText) {
  const std::string text("a\0)\xff", 4);
  const std::string frame = EncodeFrame(text);
  FrameReader reader;
  std::string got;
  reader.Feed(frame.data(), frame.size() - 1);
  EXPECT_FALSE(reader.Next(got));
  reader.Feed(frame.data() + frame.size() - 1, 1);
  ASSERT_TRUE(reader.Next(got));
  EXPECT_EQ(got, text);
}

TEST(Framing, AnOverlongPrefixBreaksTheStream) {
  FrameReader reader(100);
  // The limit is inclusive: 100 bytes pass, 101 break the stream.
  const std::string ok = EncodeFrame(std::string(100, 'a'));
  const std::string bad = EncodeFrame(std::string(101, 'b'));
  reader.Feed(ok.data(), ok.size());
  reader.Feed(bad.data(), bad.size());
  std::string got;
  EXPECT_TRUE(reader.Next(got));
  EXPECT_FALSE(reader.Next(got));
  EXPECT_TRUE(reader.Broken());
  EXPECT_EQ(reader.BadLength(), 101u);
  // Nothing more is handed out once the stream is out of step.
  reader.Feed(ok.data(), ok.size());
  EXPECT_FALSE(reader.Next(got));
}
