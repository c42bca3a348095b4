// Reads back every record of one package file for tests: frame, name header, contents and any
// error, each record whole in memory (test packages are small).
#pragma once
#include <string>
#include <vector>

#include "foundation/binary_file.h"
#include "package/package_file.h"
#include "package/package_records.h"

struct ReadBackRecord {
    RecordFrame Frame;
    std::string Header, Contents, Error;
};

// The records from `start` up to the trailer; `endPosition` receives where reading stopped.
inline std::vector<ReadBackRecord> ReadRecordsFrom(InputFile& file, int64_t start, int64_t* endPosition = nullptr) {
    RecordWalker walker(file, start, PackageEnd(file));
    std::vector<ReadBackRecord> records;
    RecordFrame frame;
    while (walker.Next(frame)) {
        ReadBackRecord record;
        record.Frame = frame;
        RecordBodySplitter splitter([&record](const char* d, size_t n) {
            record.Contents.append(d, n);
            return true;
        });
        record.Error = ReadRecordBody(file, frame, [&](const char* d, size_t n) { return splitter.Feed(d, n); }).Error;
        record.Header = splitter.NameHeader();
        records.push_back(record);
    }
    if (endPosition) *endPosition = walker.Position();
    return records;
}
