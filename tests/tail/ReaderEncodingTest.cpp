#include "CRecordingDisplay.h"
#include "CScriptedHost.h"
#include "TempDir.h"

#include "tail/CSystemFileAccess.h"
#include "tail/CTailReader.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

// Each source encoding on a real file, read by the reader into a recording
// display, with the filter off and on.
namespace {

const std::string kFffd = "\xEF\xBF\xBD";

std::string Cp949(const std::string& utf8)
{
    return CCp949Decoder().Encode(utf8);
}

const std::string kUtf8Korean = "시작 정상\n오류 디스크\n";

struct SFile {
    const char* name;
    std::string bytes;
};

const SFile kAscii{"ASCII", "boot ok\nERROR disk full\n"};
const SFile kCp949{"CP949 Korean", Cp949(kUtf8Korean)};
const SFile kUtf8{"UTF-8 Korean", kUtf8Korean};
// One program writes UTF-8, another code page 949, into the same log.
const SFile kMixed{"mixed", "utf8 오류 a\n" + Cp949("cp949 오류 b\n") + "end\n"};
// UTF-8 with a byte no encoding uses and a stray continuation byte.
const SFile kInvalid{"invalid", "오류 \xFF x\n\x80끝\n"};

struct SRow {
    const SFile* file;
    const char* stored; // "SETUP"/"ENCODING"
    ESourceEncoding effective;
    // What the display shows: exactly this text, or (when nullopt) a text
    // that holds `shows` and not `hides`.
    std::optional<std::string> exact;
    std::string shows;
    std::string hides;
    std::string filter;   // typed in the filter edit
    std::string filtered; // what the display shows with the filter on
};

const SRow kRows[] = {
    // ASCII reads the same everywhere; automatic sees no reason for UTF-8.
    {&kAscii, "CP949", ESourceEncoding::Cp949, kAscii.bytes, "", "", "ERROR", "ERROR disk full\n"},
    {&kAscii, "UTF-8", ESourceEncoding::Utf8, kAscii.bytes, "", "", "ERROR", "ERROR disk full\n"},
    {&kAscii, "AUTO", ESourceEncoding::Cp949, kAscii.bytes, "", "", "ERROR", "ERROR disk full\n"},
    // Code page 949 Korean: right as CP949 and automatic, visibly broken as UTF-8.
    {&kCp949, "CP949", ESourceEncoding::Cp949, kUtf8Korean, "", "", "오류", "오류 디스크\n"},
    {&kCp949, "UTF-8", ESourceEncoding::Utf8, std::nullopt, kFffd, "오류", "오류", ""},
    {&kCp949, "AUTO", ESourceEncoding::Cp949, kUtf8Korean, "", "", "오류", "오류 디스크\n"},
    // UTF-8 Korean: the bug users report under CP949; right as UTF-8 and automatic.
    {&kUtf8, "CP949", ESourceEncoding::Cp949, std::nullopt, "\n", "오류", "오류", ""},
    {&kUtf8, "UTF-8", ESourceEncoding::Utf8, kUtf8Korean, "", "", "오류", "오류 디스크\n"},
    {&kUtf8, "AUTO", ESourceEncoding::Utf8, kUtf8Korean, "", "", "오류", "오류 디스크\n"},
    // Mixed: each fixed choice gets its own lines right and matches only them;
    // automatic falls back to CP949, since the bytes are not UTF-8.
    {&kMixed, "CP949", ESourceEncoding::Cp949, std::nullopt, "cp949 오류 b\nend\n", "utf8 오류", "오류",
     "cp949 오류 b\n"},
    {&kMixed, "UTF-8", ESourceEncoding::Utf8, std::nullopt, "utf8 오류 a\n", "cp949 오류", "오류",
     "utf8 오류 a\n"},
    {&kMixed, "AUTO", ESourceEncoding::Cp949, std::nullopt, "cp949 오류 b\nend\n", "utf8 오류", "오류",
     "cp949 오류 b\n"},
    // Invalid bytes show as U+FFFD under UTF-8 and take nothing after them.
    {&kInvalid, "CP949", ESourceEncoding::Cp949, std::nullopt, " x\n", "오류", "오류", ""},
    {&kInvalid, "UTF-8", ESourceEncoding::Utf8, "오류 " + kFffd + " x\n" + kFffd + "끝\n", "", "", "오류",
     "오류 " + kFffd + " x\n"},
    {&kInvalid, "AUTO", ESourceEncoding::Cp949, std::nullopt, " x\n", "오류", "오류", ""},
};

} // namespace

TEST(ReaderEncoding, TableOfFilesUnderEachChoice)
{
    TempDir dir;
    const std::string logPath = dir.file("app.log");
    for (const SRow& row : kRows) {
        const std::string where = std::string(row.file->name) + " as " + row.stored;
        TempDir::write(logPath, row.file->bytes);
        CScriptedHost host;
        host.m_strFilter = row.filter;
        CRecordingDisplay display;
        CSystemFileAccess file;
        CTailReader reader(host, display, file);
        reader.SetPath(logPath);
        reader.AllocateBuffers(50000);
        reader.GetEncoding().SetChoice(CSourceEncoding::FromStored(row.stored));
        reader.LoadTail();
        EXPECT_EQ(reader.GetEncoding().GetEffective(), row.effective) << where;
        if (row.exact) {
            EXPECT_EQ(display.m_text, *row.exact) << where;
        } else {
            EXPECT_NE(display.m_text.find(row.shows), std::string::npos) << where << ": " << display.m_text;
            EXPECT_EQ(display.m_text.find(row.hides), std::string::npos) << where << ": " << display.m_text;
        }
        // The highlight words are the typed text, as the display draws it.
        EXPECT_EQ(display.m_highlight, row.filter) << where;

        host.m_bFilter = true;
        reader.LoadTail();
        EXPECT_EQ(display.m_text, row.filtered) << where << " filtered";
    }
}
