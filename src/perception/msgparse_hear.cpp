// Hear items: the own goalie's coded broadcast and the first message of
// another team. A hear item reads (hear T D M): time, direction of the voice
// or "self", and the spoken text.

#include <algorithm>
#include <iostream>

#include "perception/msgparse.h"
#include "worldmodel/worldmodel.h"

namespace {

constexpr std::size_t kMaxCopy = 22;
constexpr std::size_t kMaxSayLen = 20;

}  // namespace

std::string_view MsgParse::HearMsgView() const {
  const char header[] = {'#', '1', m_bIsLeft ? 'l' : 'r'};
  const std::size_t pos = m_sMsg.find(header, 0, sizeof header);
  if (pos == std::string::npos) return std::string_view();
  const std::size_t close = m_sMsg.find(')', pos);
  const std::size_t stop = close == std::string::npos ? m_sMsg.size() : close;
  const std::string_view heard(m_sMsg.data() + pos, std::min(stop - pos, kMaxCopy));
  if (close == std::string::npos) std::cout << heard << '\n';
  return heard;
}

std::string MsgParse::GetHearMsg() { return std::string(HearMsgView()); }

std::string MsgParse::GetHeadStr(std::string s, int n) {
  if (n <= 0) return std::string();
  return s.substr(0, std::min(s.size(), static_cast<std::size_t>(n)));
}

std::string MsgParse::GetOneOppSay() { return std::string(OneOppSayView()); }

std::string_view MsgParse::OneOppSayView() const {
  const char side = m_bIsLeft ? 'l' : 'r';
  const char coded[] = {'#', '1', side};
  auto isOwn = [&](std::string_view m) {
    if (m.substr(0, 3) == std::string_view(coded, 3)) return true;
    const std::string_view head = m.substr(0, 6);
    for (char unum = '1'; unum <= '3'; ++unum) {
      const char plain[] = {'a', 'i', 'a', 'i', unum, side};
      if (head == std::string_view(plain, 6)) return true;
    }
    return false;
  };

  // The own voice and everything before it are skipped.
  const std::size_t self = m_sMsg.find("self");
  std::size_t pos = m_sMsg.find("hear", self == std::string::npos ? 0 : self);
  while (pos != std::string::npos) {
    int start = static_cast<int>(pos) + 4;
    int end = start;
    GetFloat(m_sMsg, start, end);  // time
    if (start < 0) break;
    start = end + 1;
    GetFloat(m_sMsg, start, end);  // direction
    if (start < 0) break;
    start = end + 1;
    const std::string_view m = WordView(m_sMsg, start, end);
    if (start < 0) break;
    if (m.size() > kMaxSayLen) return "/0";
    if (!isOwn(m)) return m;
    pos = m_sMsg.find("hear", static_cast<std::size_t>(end));
  }
  return std::string_view();
}
