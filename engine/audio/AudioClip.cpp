/*
 * Fills clips with 16-bit samples from two sources: JSON sound recipes, which are validated and
 * rendered to mono, and RIFF WAVE files, whose samples are converted from several formats. A
 * recipe goes through ReadRecipe into a SoundRecipe before Synthesize renders it; WriteWav stores
 * a clip as a file that ReadWav can load, and BakedPath derives such a file's name from the
 * recipe's content. The reading and writing functions report failure as a text, and an empty
 * string means success.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string_view>

#include "engine/content/Assets.h"
#include "engine/core/FileIo.h"

namespace engine {

// Ids start at 1, so 0 is not handed out, and the atomic counter keeps them distinct when clips
// are created on several threads.
AudioClip::AudioClip() {
    static std::atomic<uint64_t> next{0};
    id_ = ++next;
}

namespace {

constexpr size_t kMaxLayers = SoundRecipe::kMaxLayers;  // the worker's reader holds the same bounds
constexpr double kMaxLayerSeconds = SoundRecipe::kMaxLayerSeconds;

// Reads the fields of one JSON object and keeps the first error. After an error each read returns
// its fallback, so callers can read a run of fields and test error once at the end.
struct Reader {
    const json& j;
    std::string path;
    std::string error;
    std::vector<std::string> asked;  // every key read, there or not

    double Number(const char* key, double fallback, double lo, double hi) {
        // Recorded before any early return, so that Unread also knows the optional keys that are
        // absent and can list them.
        asked.emplace_back(key);
        if (!error.empty() || !j.contains(key)) return fallback;
        const json& v = j[key];
        if (!v.is_number() || v.get<double>() < lo || v.get<double>() > hi) {
            error = path + "/" + key + ": expected a number from " + Fmt(lo) + " to " + Fmt(hi);
            return fallback;
        }
        return v.get<double>();
    }
    double Required(const char* key, double lo, double hi) {
        // With the error set, Number returns its fallback lo, which callers discard once they see
        // the error.
        if (error.empty() && !j.contains(key)) error = path + "/" + key + ": missing";
        return Number(key, lo, lo, hi);
    }
    std::string String(const char* key, const std::string& fallback) {
        asked.emplace_back(key);
        if (!error.empty() || !j.contains(key)) return fallback;
        if (!j[key].is_string()) {
            error = path + "/" + key + ": expected a string";
            return fallback;
        }
        return j[key].get<std::string>();
    }
    /// The first key of j that no read asked for and that is not in `also`: a misspelt key would
    /// otherwise be ignored without a word. Empty when there is none.
    std::string Unread(std::initializer_list<std::string_view> also, std::string_view what) const {
        // Call this after the last read: a key read later would be taken for unknown here.
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& k = it.key();
            if (std::find(asked.begin(), asked.end(), k) != asked.end() ||
                std::find(also.begin(), also.end(), k) != also.end())
                continue;
            std::string known;
            for (const std::string& a : asked)
                known.append(known.empty() ? "" : ", ").append(a);
            for (std::string_view a : also)
                known.append(known.empty() ? "" : ", ").append(a);
            return path + "/" + k + ": unknown key '" + k + "' of " + std::string(what) + " (" + known + ")";
        }
        return {};
    }
    static std::string Fmt(double v) {
        char b[32];
        // Gives short limits in messages: 0.0001 stays 0.0001 and 1e5 becomes 100000.
        std::snprintf(b, sizeof b, "%g", v);
        return b;
    }
};

// A missing envelope is no error and leaves the layer's own defaults untouched.
std::string ReadEnvelope(const json& layer, const std::string& path, SoundRecipe::Layer& l) {
    if (!layer.contains("envelope")) return {};
    const json& e = layer["envelope"];
    if (!e.is_object()) return path + "/envelope: expected an object";
    Reader r{e, path + "/envelope", {}};
    l.attack = r.Number("attack", 0, 0, 60);
    l.decay = r.Number("decay", 0, 0, 60);
    l.sustain = r.Number("sustain", 1, 0, 1);
    l.release = r.Number("release", 0, 0, 60);
    return r.error.empty() ? r.Unread({}, "an envelope") : r.error;
}

// The keys common to both kinds are read first, then those of the given kind. A noise layer with a
// "frequency" therefore fails as having an unknown key, since only the tone branch asks for it.
std::string ReadLayer(const json& layer, const std::string& path, SoundRecipe::Layer& l) {
    if (!layer.is_object()) return path + ": expected an object";
    Reader r{layer, path, {}};
    std::string kind = r.String("kind", "");
    l.start = r.Number("start", 0, 0, 60);
    l.duration = r.Required("duration", 0.0001, 60);
    l.gain = r.Number("gain", 1, 0, 16);
    if (!r.error.empty()) return r.error;
    if (std::string err = ReadEnvelope(layer, path, l); !err.empty()) return err;
    if (kind == "noise") {
        l.noise = true;
        l.lowpass = r.Number("lowpass", 0, 0, 1e5);
        l.highpass = r.Number("highpass", 0, 0, 1e5);
        if (!r.error.empty()) return r.error;
        // The envelope was read by a separate Reader, so this one has to be told that the key is
        // legitimate.
        return r.Unread({"envelope"}, "a noise layer");
    }
    if (kind == "tone") {
        l.noise = false;
        std::string wave = r.String("wave", "sine");
        l.frequency = r.Required("frequency", 1, 20000);
        // Falls back to the start frequency, so a tone that gives only "frequency": 440 starts and
        // ends at 440.
        l.endFrequency = r.Number("endFrequency", l.frequency, 1, 20000);
        std::string sweep = r.String("sweep", "exp");
        if (!r.error.empty()) return r.error;
        if (std::string err = r.Unread({"envelope"}, "a tone layer"); !err.empty()) return err;
        if (wave == "sine")
            l.wave = SoundRecipe::Wave::Sine;
        else if (wave == "square")
            l.wave = SoundRecipe::Wave::Square;
        else if (wave == "saw")
            l.wave = SoundRecipe::Wave::Saw;
        else if (wave == "triangle")
            l.wave = SoundRecipe::Wave::Triangle;
        else
            return path + "/wave: expected sine, square, saw or triangle";
        if (sweep != "exp" && sweep != "linear") return path + "/sweep: expected exp or linear";
        l.linearSweep = sweep == "linear";
        return {};
    }
    // A missing kind ends here too, as the empty string matches neither branch.
    return path + "/kind: expected \"noise\" or \"tone\"";
}

}  // namespace

std::string AudioClip::ReadRecipe(const json& recipe, SoundRecipe& out) {
    if (!recipe.is_object()) return "expected an object";
    Reader r{recipe, "", {}};
    out = {};
    out.sampleRate = int(r.Number("sampleRate", 22050, 8000, 96000));
    out.gain = r.Number("gain", 1, 0, 16);
    // The upper limit is the largest 32-bit unsigned value, which a double holds exactly; a
    // fraction is cut off.
    out.seed = uint64_t(r.Number("seed", 1, 0, 4294967295.0));
    out.duration = r.Number("duration", 0, 0, 60);
    // The presence of the key turns normalizing on and its value is the peak: "normalize": -3
    // gives true and -3.
    out.normalized = recipe.contains("normalize");
    out.peakDb = r.Number("normalize", -1, -60, 0);
    // The root path is empty, so messages start with a slash, as in "/gain: expected...", and
    // substr drops it.
    if (!r.error.empty()) return r.error.substr(1);
    if (std::string err = r.Unread({"type", "layers"}, "a sound recipe"); !err.empty()) return err.substr(1);
    if (!recipe.contains("layers") || !recipe["layers"].is_array() || recipe["layers"].empty())
        return "layers: expected a non-empty array of layers";
    const json& layers = recipe["layers"];
    // Synthesis time grows with layers times their length: a recipe is bounded in both.
    if (layers.size() > kMaxLayers) return "layers: at most " + std::to_string(kMaxLayers) + " layers";
    // Summed before any layer is parsed. Entries without a numeric duration are passed over here
    // because ReadLayer rejects them below, naming the layer.
    double layerSeconds = 0;
    for (const json& l : layers)
        if (l.is_object() && l.contains("duration") && l["duration"].is_number())
            layerSeconds += l["duration"].get<double>();
    if (layerSeconds > kMaxLayerSeconds)
        return "layers: their durations add up to more than " + Reader::Fmt(kMaxLayerSeconds) + " s";
    for (size_t i = 0; i < layers.size(); ++i) {
        SoundRecipe::Layer& l = out.layers.emplace_back();
        if (std::string err = ReadLayer(layers[i], "layers/" + std::to_string(i), l); !err.empty())
            return err;
    }
    return {};
}

std::string AudioClip::Synthesize(const json& recipe, AudioClip& out) {
    SoundRecipe r;
    // On an error out has not been touched yet.
    if (std::string err = ReadRecipe(recipe, r); !err.empty()) return err;
    out.sampleRate = r.sampleRate;
    out.channels = 1;
    out.samples = r.Render();
    return {};
}

namespace {

uint32_t U32(const unsigned char* p) {
    // The top byte is widened first, since shifting it as an int could run into the sign bit.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24);
}
uint16_t U16(const unsigned char* p) {
    return uint16_t(p[0] | (p[1] << 8));
}

}  // namespace

std::string AudioClip::ReadWav(const std::string& fullPath, AudioClip& out) {
    std::vector<unsigned char> d;
    if (!FileIo::Read(fullPath, d)) return fullPath + ": cannot read";
    auto fail = [&fullPath](const std::string& what) { return fullPath + ": " + what; };
    if (d.size() < 12 || std::memcmp(d.data(), "RIFF", 4) != 0 || std::memcmp(d.data() + 8, "WAVE", 4) != 0)
        return fail("not a RIFF WAVE file");
    int format = 0, channels = 0, bits = 0;
    uint32_t rate = 0;
    const unsigned char* data = nullptr;
    size_t dataSize = 0;
    // Walks the chunks, each a four-byte tag and a size followed by the body. Decoding waits until
    // the walk is over, so the order of the fmt and data chunks does not matter.
    for (size_t p = 12; p + 8 <= d.size();) {
        uint32_t size = U32(&d[p + 4]);
        size_t body = p + 8;
        // The loop condition guarantees body <= d.size(), so the subtraction cannot wrap.
        if (size > d.size() - body) size = uint32_t(d.size() - body);  // truncated files: take what is there
        if (std::memcmp(&d[p], "fmt ", 4) == 0 && size >= 16) {
            format = U16(&d[body]);
            channels = U16(&d[body + 2]);
            rate = U32(&d[body + 4]);
            bits = U16(&d[body + 14]);
            // 0xFFFE marks the extensible format, where the actual format code is in the first two
            // bytes of the sub-format field at offset 24; hence at least 26 bytes.
            if (format == 0xFFFE && size >= 26) format = U16(&d[body + 24]);
        } else if (std::memcmp(&d[p], "data", 4) == 0) {
            data = &d[body];
            dataSize = size;
        }
        // Chunk bodies are padded to an even length: a size of 5 advances by 6.
        p = body + size + (size & 1);
    }
    if (!format) return fail("no fmt chunk");
    if (!data) return fail("no data chunk");
    if (channels < 1 || channels > 2)
        return fail("has " + std::to_string(channels) + " channels; 1 or 2 are supported");
    if (rate < 1000 || rate > 192000) return fail("sample rate " + std::to_string(rate) + " is out of range");
    bool pcm = format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    bool flt = format == 3 && bits == 32;
    if (!pcm && !flt) return fail("unsupported sample format (PCM 8/16/24/32-bit or 32-bit float)");
    size_t bytes = size_t(bits / 8), n = dataSize / bytes;
    // Drops an incomplete last frame: 7 stereo samples become 6.
    n -= n % size_t(channels);
    out.sampleRate = int(rate);
    out.channels = channels;
    out.samples.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const unsigned char* s = data + i * bytes;
        int16_t v;
        if (flt) {
            float f;
            // Copied because s need not be aligned for a float.
            std::memcpy(&f, s, 4);
            // Clamped before scaling, so 1.5 becomes 32767 and does not overflow the 16 bits.
            v = int16_t(std::lround(std::clamp(double(f), -1.0, 1.0) * 32767.0));
        } else if (bits == 8) {
            // 8-bit WAVE samples are unsigned around 128: 0 becomes -32768, 128 becomes 0 and 255
            // becomes 32512.
            v = int16_t((int(s[0]) - 128) << 8);
        } else {
            // The offset is 0, 1 or 2 for 16, 24 or 32 bits; the lower bytes are dropped without
            // rounding.
            v = int16_t(U16(s + bytes - 2));  // the top 16 bits of a little-endian sample
        }
        out.samples[i] = v;
    }
    return {};
}

// An edited recipe hashes to another name, so a file baked from the earlier content is not picked
// up for it. The buffer holds 16 hex digits and the terminator.
std::string AudioClip::BakedPath(const std::string& rel, const json& recipe) {
    char hash[17];
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(ContentHash(recipe.dump())));
    return Assets::bakedRoot() + "/" + rel + "." + hash + ".wav";
}

std::string AudioClip::WriteWav(const std::string& fullPath) const {
    std::string o;
    uint32_t dataBytes = uint32_t(samples.size() * 2);
    o.reserve(44 + dataBytes);
    // Bytes are pushed lowest first, which gives the little-endian order of the format on any
    // host.
    auto u32 = [&o](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            o.push_back(char(uint8_t(v >> (8 * i))));
    };
    auto u16 = [&o](uint16_t v) {
        o.push_back(char(uint8_t(v)));
        o.push_back(char(uint8_t(v >> 8)));
    };
    o.append("RIFF", 4);
    // The RIFF size leaves out its own 8-byte header: 44 - 8 = 36 plus the data. 100 mono samples
    // make 200 data bytes and a size of 236.
    u32(36 + dataBytes);
    o.append("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(uint16_t(channels));
    u32(uint32_t(sampleRate));
    // Bytes per second: 22050 Hz mono gives 44100.
    u32(uint32_t(sampleRate * channels * 2));
    u16(uint16_t(channels * 2));
    u16(16);
    o.append("data", 4);
    // Two bytes per sample keep this even, so no padding byte is needed after the data.
    u32(dataBytes);
    for (int16_t s : samples)
        u16(uint16_t(s));
    return FileIo::Write(fullPath, o) ? std::string() : fullPath + ": cannot write";
}

}  // namespace engine
