#pragma once
// Reading the practice server's record file: one flat JSON object per line.
#include <map>
#include <string>
#include <vector>

namespace testsupport {

// Field name to value: strings unescaped (\u00XX back to the byte), numbers
// and literals as written.
using RecordLine = std::map<std::string, std::string>;

// Parses one flat object; false on anything else.
bool ParseRecordLine(const std::string& line, RecordLine& out);
// Every line of the file that parses.
std::vector<RecordLine> ReadRecord(const std::string& path);
// The lines whose "event" field is `event`.
std::vector<RecordLine> EventsOf(const std::vector<RecordLine>& lines, const std::string& event);

}  // namespace testsupport
