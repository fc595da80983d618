// The saved record's reader on any text: no crash, and whatever it accepts is written back in a
// form that reads again exactly, to the same record.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "save/SaveData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    SaveData read;
    const SaveData::ReadResult r = SaveData::FromJson(text, read);
    if (!r.error.empty()) {
        fuzz::Check(read == SaveData{}, "a refused text changed the record");
        return 0;
    }
    const std::string written = read.ToJson();
    SaveData back;
    const SaveData::ReadResult again = SaveData::FromJson(written, back);
    fuzz::Check(again.exact(), "the written record needs mending: " + again.Summary() + "\n" + written);
    fuzz::Check(back == read, "the written record reads back different:\n" + written);
    return 0;
}
