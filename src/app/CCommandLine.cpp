/*
 * Turns the argument list into a CCommandLine in one pass, and supplies the usage and version
 * texts that go with the results. A deciding option returns at once, so the arguments after it are
 * not looked at.
 */
#include "app/CCommandLine.h"

#ifndef SKARVO_VERSION
#define SKARVO_VERSION "unknown"
#endif

CCommandLine CCommandLine::Parse(const std::vector<std::string>& args)
{
    CCommandLine cmd;
    bool bOptions = true;
    for (const std::string& arg : args) {
        // Tested before the options, since "-" also starts with '-' and would otherwise be
        // reported as unknown.
        if (arg == kStdin) {
            // One standard input: naming it twice follows it once.
            if (!cmd.bStdin)
                cmd.files.push_back(arg);
            cmd.bStdin = true;
            continue;
        }
        // Only the first one ends the options: in "-- --" the second is a file.
        if (bOptions && arg == "--") {
            bOptions = false;
            continue;
        }
        if (bOptions && !arg.empty() && arg.front() == '-') {
            if (arg == "--help" || arg == "-h") {
                cmd.eAction = EAction::Help;
            } else if (arg == "--version") {
                cmd.eAction = EAction::Version;
            } else {
                cmd.eAction = EAction::Error;
                cmd.strError = "알 수 없는 옵션입니다: '" + arg + "'";
            }
            // Files named before the option are dropped: "a.log --help" yields Help with no files.
            cmd.files.clear();
            cmd.bStdin = false;
            return cmd;
        }
        cmd.files.push_back(arg);
    }
    return cmd;
}

std::string CCommandLine::Usage()
{
    return "사용법: skarvo [옵션] [--] [파일...]\n"
           "       명령 | skarvo -\n"
           "\n"
           "자라는 파일(로그 등)을 창 하나에 하나씩 열어 따라갑니다.\n"
           "\n"
           "  -              표준 입력을 받아 \"표준 입력\" 창에서 따라갑니다\n"
           "  -h, --help     이 도움말을 보이고 끝냅니다\n"
           "      --version  버전을 보이고 끝냅니다\n"
           "  --             옵션의 끝: 뒤의 인자는 '-'로 시작해도 파일입니다\n"
           "\n"
           "Skarvo가 이미 실행 중이면 파일(과 표준 입력)은 그 창에서 열립니다.\n";
}

std::string CCommandLine::VersionText()
{
    return std::string("Skarvo ") + SKARVO_VERSION + "\n";
}
