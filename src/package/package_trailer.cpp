#include "package/package_trailer.h"

#include <cstring>

#include "foundation/binary_file.h"

namespace to = trailer_offset;

PackageTrailer PackageTrailer::Decode(const unsigned char (&b)[kTrailerLength]) {
    PackageTrailer t;
    t.FormatByte = b[to::FormatByte];
    t.HeaderBlockCount = b[to::HeaderBlockCount];
    std::memcpy(t.Reserved2, b + 2, 2);
    t.PackageStart = GetU32(b + to::PackageStart);
    t.FileCount = GetU32(b + to::FileCount);
    t.Signature = GetU32(b + to::Signature);
    t.StoredChecksum = GetU32(b + to::StoredChecksum);
    std::memcpy(t.Reserved20, b + to::Reserved20, sizeof t.Reserved20);
    for (int i = 0; i < kSpaceRequiredCount; ++i)
        t.SpaceRequired[i] = GetU32(b + to::SpaceRequired + 4 * i);
    t.Reserved64 = b[to::Reserved64];
    t.Options = b[to::Options];
    t.DownloadPackage = b[to::DownloadPackage];
    t.AskBeforeDownload = b[to::AskBeforeDownload];
    t.WriteAgentCopy = b[to::WriteAgentCopy];
    t.IsUpdateAgent = b[to::IsUpdateAgent];
    t.TrailerLength = GetU32(b + to::TrailerLength);
    return t;
}

void PackageTrailer::Encode(unsigned char (&b)[kTrailerLength]) const {
    b[to::FormatByte] = FormatByte;
    b[to::HeaderBlockCount] = HeaderBlockCount;
    std::memcpy(b + 2, Reserved2, 2);
    PutU32(b + to::PackageStart, PackageStart);
    PutU32(b + to::FileCount, FileCount);
    PutU32(b + to::Signature, Signature);
    PutU32(b + to::StoredChecksum, StoredChecksum);
    std::memcpy(b + to::Reserved20, Reserved20, sizeof Reserved20);
    for (int i = 0; i < kSpaceRequiredCount; ++i)
        PutU32(b + to::SpaceRequired + 4 * i, SpaceRequired[i]);
    b[to::Reserved64] = Reserved64;
    b[to::Options] = Options;
    b[to::DownloadPackage] = DownloadPackage;
    b[to::AskBeforeDownload] = AskBeforeDownload;
    b[to::WriteAgentCopy] = WriteAgentCopy;
    b[to::IsUpdateAgent] = IsUpdateAgent;
    PutU32(b + to::TrailerLength, TrailerLength);
}
