#include "tail/CHistoryRead.h"

#include "tail/CBackwardFilter.h"
#include "tail/CBackwardReader.h"
#include "tail/CCp949Decoder.h"
#include "tail/CFileEncoding.h"
#include "tail/CUtf8Decoder.h"

#include <algorithm>
#include <memory>

namespace {

// One block's bytes as read (and filtered), and where it begins.
struct SPiece {
    int64_t nStart = 0;
    std::string text;
};

} // namespace

bool CHistoryRead::FitTail(const ISourceDecoder& decoder, std::string_view bytes, std::size_t nRoom,
                           std::size_t& cut, std::string& decoded)
{
    // A UTF-8 text is at least as long as its file bytes: start with as many
    // and take fewer while the decoded lines are too long.
    std::size_t take = std::min(bytes.size(), nRoom);
    for (int i = 0; i < 8 && take > 0; ++i) {
        // The first line start in the bytes taken; a line feed is never part
        // of a character in either encoding.
        const std::size_t from = bytes.size() - take;
        const std::size_t lf = from == 0 ? std::string_view::npos : bytes.find('\n', from - 1);
        cut = from == 0 ? 0 : lf + 1;
        if (from > 0 && (lf == std::string_view::npos || cut >= bytes.size()))
            return false;
        decoded.clear();
        CFileEncoding::DecodeApart(decoder, bytes.substr(cut), decoded);
        if (decoded.size() <= nRoom)
            return true;
        take = static_cast<std::size_t>(static_cast<double>(bytes.size() - cut) * 0.95 *
                                        static_cast<double>(nRoom) / static_cast<double>(decoded.size()));
    }
    return false;
}

bool CHistoryRead::IsSameFile(IFileAccess& file, const SRequest& request)
{
    IFileAccess::SInfo info;
    if (!file.Open(request.strPath, info))
        return false;
    if (!info.SameFile(request.file) || info.size < request.nReadPos)
        return false;
    // The bytes before the read position are still those the reader read
    // there: the file was not written anew under the same identity.
    const std::size_t n = request.fingerprint.size();
    std::string now(n, '\0');
    return CBackwardReader::ReadAt(file, request.nReadPos - static_cast<int64_t>(n), now.data(), n) &&
           now == request.fingerprint;
}

void CHistoryRead::Run(IFileAccess& file, const SRequest& request, SResult& result,
                       const CScanControl& control)
{
    result = SResult{};
    result.nGeneration = request.nGeneration;
    result.nEnd = request.nEnd;
    result.nStart = request.nEnd;
    if (!IsSameFile(file, request)) {
        file.Close();
        result.eState = EState::OtherFile;
        return;
    }

    // The blocks from the last (nearest to nEnd) to the first, decoded.
    std::vector<SPiece> pieces;
    std::unique_ptr<ISourceDecoder> pDecoder;
    ESourceEncoding eCut =
        request.eEncoding == ESourceEncoding::Utf8 ? ESourceEncoding::Utf8 : ESourceEncoding::Cp949;
    int64_t nStart = request.nEnd;
    std::size_t nText = 0;
    CBackwardReader::SBlock block;
    CBackwardFilter::SResult filtered;
    std::string decoded;
    EState eState = EState::Done;
    while (nStart > 0 &&
           (request.bToStart || pieces.empty() || (request.nFrom >= 0 && nStart > request.nFrom))) {
        if (control.IsStopped()) {
            eState = EState::Cancelled;
            break;
        }
        const char* pBytes = nullptr;
        std::size_t nBytes = 0;
        int64_t nPieceStart = 0;
        if (request.bFilter) {
            // Back to Ctrl+Home's file start, one shown line at a time is
            // enough for each call: the loop goes on.
            const std::size_t nMin = request.bToStart || request.nFrom >= 0 ? 1 : request.nMinLines;
            const EScanResult r = CBackwardFilter::ReadBefore(
                file, nStart, request.nBlock, request.filterBytes, request.nContext, nMin, filtered,
                control.Part(request.nEnd - nStart, request.nEnd));
            if (r != EScanResult::Done) {
                eState = r == EScanResult::Cancelled ? EState::Cancelled : EState::Failed;
                break;
            }
            pBytes = filtered.shown.data();
            nBytes = filtered.shown.size();
            nPieceStart = filtered.nStart;
        } else {
            if (!CBackwardReader::ReadBlockBefore(file, nStart, request.nBlock, kMaxBlock, eCut, block)) {
                eState = EState::Failed;
                break;
            }
            pBytes = block.bytes.data();
            nBytes = block.bytes.size();
            nPieceStart = block.nStart;
        }
        if (!pDecoder) {
            // An automatic choice still undecided decides on the first
            // block read back.
            ESourceEncoding eDecode = request.eEncoding;
            if (eDecode == ESourceEncoding::Auto)
                eDecode = CSourceEncoding::Detect(std::string_view(pBytes, nBytes), false);
            eCut = eDecode;
            if (eDecode == ESourceEncoding::Utf8)
                pDecoder = std::make_unique<CUtf8Decoder>();
            else
                pDecoder = std::make_unique<CCp949Decoder>();
        }
        decoded.clear();
        CFileEncoding::DecodeApart(*pDecoder, std::string_view(pBytes, nBytes), decoded);
        if (request.nRoom >= 0 && static_cast<int64_t>(nText + decoded.size()) > request.nRoom) {
            result.bBoundStop = true;
            // The block's last lines, as many as fit (the filter's lines
            // have no offsets of their own to start from: not those).
            const auto nLeft = static_cast<std::size_t>(request.nRoom - static_cast<int64_t>(nText));
            std::size_t cut = 0;
            if (!request.bFilter &&
                FitTail(*pDecoder, std::string_view(pBytes, nBytes), nLeft, cut, decoded)) {
                nText += decoded.size();
                pieces.push_back({nPieceStart + static_cast<int64_t>(cut), std::move(decoded)});
                nStart = nPieceStart + static_cast<int64_t>(cut);
            }
            break;
        }
        nText += decoded.size();
        pieces.push_back({nPieceStart, std::move(decoded)});
        nStart = nPieceStart;
        control.Report(request.nEnd - nStart, request.nEnd);
    }
    file.Close();
    result.eState = eState;
    if (eState != EState::Done)
        return;
    result.nStart = nStart;
    // One text, first block first: the display takes it in one insert.
    result.text.reserve(nText);
    for (auto it = pieces.rbegin(); it != pieces.rend(); ++it) {
        result.cuts.push_back({it->nStart, result.text.size()});
        result.text += it->text;
    }
}
