/*
 * Converts between WAV bytes and AudioClip for 16-bit PCM in mono or stereo. Reading walks the
 * chunks, keeps one fmt and one data chunk in whichever order they come, and decodes samples only
 * after both have been checked against each other. Writing emits a 44-byte header followed by the
 * samples. Both directions pass the clip through ValidateClip, and the byte helpers build values
 * by shifting, so the host's byte order does not matter.
 */
#include "engine/services/Wav.h"

#include <array>
#include <cstdint>
#include <stdexcept>

namespace engine {

namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;
// Bytes 2..15 of the KSDATAFORMAT_SUBTYPE_PCM GUID; bytes 0..1 carry the format tag.
constexpr std::array<uint8_t, 14> kPcmGuidTail = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                                  0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// Little-endian: bytes 34 12 give 0x1234. The uint8_t casts keep a negative char from spreading
// its sign into the other byte. There is no bounds check, so the caller must know that at + 1 lies
// inside bytes.
uint16_t ReadU16(std::string_view bytes, size_t at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(bytes[at]) |
                                 (static_cast<uint8_t>(bytes[at + 1]) << 8));
}

uint32_t ReadU32(std::string_view bytes, size_t at) {
    return static_cast<uint32_t>(ReadU16(bytes, at)) | (static_cast<uint32_t>(ReadU16(bytes, at + 2)) << 16);
}

void PutU16(std::string& out, uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

void PutU32(std::string& out, uint32_t v) {
    PutU16(out, static_cast<uint16_t>(v & 0xFFFF));
    PutU16(out, static_cast<uint16_t>(v >> 16));
}

// Chunk ids come from the file, so keep them printable in messages.
std::string ShowId(std::string_view id) {
    std::string shown = "'";
    for (char c : id)
        shown.push_back(c >= 0x20 && c < 0x7F ? c : '?');
    return shown + "'";
}

struct Format {
    uint16_t channels = 0;
    uint32_t sampleRate = 0;
    uint16_t blockAlign = 0;
};

// Checks a "fmt " payload; on success fills format.
bool ParseFormat(std::string_view fmt, Format& format, std::string& error) {
    // Sixteen bytes cover the fields read from a plain PCM header, the last being the sample size
    // at offset 14. A longer payload is accepted.
    if (fmt.size() < 16) {
        error = "fmt chunk too short (" + std::to_string(fmt.size()) + " bytes, need 16)";
        return false;
    }
    uint16_t tag = ReadU16(fmt, 0);
    uint16_t bits = ReadU16(fmt, 14);
    if (tag == kFormatExtensible) {
        // The extension's own size is at offset 16 and the sub-format GUID fills offsets 24 to 39,
        // hence 40 bytes in total and an extension of at least 22.
        if (fmt.size() < 40 || ReadU16(fmt, 16) < 22) {
            error = "extensible fmt chunk too short";
            return false;
        }
        // The GUID's leading two bytes take the place of the tag, so the PCM check below serves
        // both kinds of header.
        tag = ReadU16(fmt, 24);
        for (size_t i = 0; i < kPcmGuidTail.size(); ++i) {
            if (static_cast<uint8_t>(fmt[26 + i]) != kPcmGuidTail[i]) {
                error = "unsupported extensible sub-format (only PCM)";
                return false;
            }
        }
    }
    if (tag != kFormatPcm) {
        error = "unsupported format tag " + std::to_string(tag) + " (only PCM)";
        return false;
    }
    format.channels = ReadU16(fmt, 2);
    format.sampleRate = ReadU32(fmt, 4);
    format.blockAlign = ReadU16(fmt, 12);
    if (format.channels != 1 && format.channels != 2) {
        error = "unsupported channel count " + std::to_string(format.channels) + " (only mono and stereo)";
        return false;
    }
    if (bits != 16) {
        error = "unsupported sample size of " + std::to_string(bits) + " bits (only 16-bit)";
        return false;
    }
    // The upper bound keeps the rate positive when ReadWav narrows it to int.
    if (format.sampleRate == 0 || format.sampleRate > static_cast<uint32_t>(INT32_MAX)) {
        error = "invalid sample rate " + std::to_string(format.sampleRate);
        return false;
    }
    // With channels already known to be 1 or 2, this pins block align to 2 or 4, so ReadWav can
    // take a remainder by it without dividing by zero.
    if (format.blockAlign != format.channels * 2) {
        error = "block align " + std::to_string(format.blockAlign) + " does not match " +
                std::to_string(format.channels) + " channels of 16 bits";
        return false;
    }
    return true;
}

}  // namespace

std::optional<AudioClip> ReadWav(std::string_view bytes, std::string name, std::string* error) {
    std::string problem;
    // The caller may pass a null error and get just the nullopt. On success the caller's string is
    // not written.
    auto fail = [&](std::string message) -> std::optional<AudioClip> {
        if (error) *error = std::move(message);
        return std::nullopt;
    };

    if (bytes.size() < 12)
        return fail("too short for a RIFF header (" + std::to_string(bytes.size()) + " bytes)");
    if (bytes.substr(0, 4) != "RIFF") return fail("not a RIFF file");
    if (bytes.substr(8, 4) != "WAVE") return fail("not a WAVE file");

    // The RIFF size is often wrong in files from careless writers, so walk the chunks that are really there.
    std::optional<Format> format;
    std::optional<std::string_view> data;
    size_t at = 12;
    while (at < bytes.size()) {
        // The loop condition keeps at below the size, so the subtraction cannot wrap. A leftover
        // tail of 1 to 7 bytes counts as an error.
        if (bytes.size() - at < 8) return fail("truncated chunk header at offset " + std::to_string(at));
        std::string_view id = bytes.substr(at, 4);
        uint32_t size = ReadU32(bytes, at + 4);
        size_t payload = at + 8;
        // Compares with the bytes left instead of computing payload + size, which could wrap where
        // size_t has 32 bits.
        if (size > bytes.size() - payload) {
            return fail("truncated " + ShowId(id) + " chunk (declares " + std::to_string(size) + " bytes, " +
                        std::to_string(bytes.size() - payload) + " present)");
        }
        std::string_view body = bytes.substr(payload, size);
        // Chunks with other ids fall through both branches and are skipped, though their declared
        // size must still fit.
        if (id == "fmt ") {
            if (format) return fail("more than one fmt chunk");
            Format parsed;
            if (!ParseFormat(body, parsed, problem)) return fail(problem);
            format = parsed;
        } else if (id == "data") {
            if (data) return fail("more than one data chunk");
            // Only a view into the caller's bytes; decoding waits until after the loop because the
            // fmt chunk may come later.
            data = body;
        }
        // Chunks are word aligned; the pad byte after an odd chunk may be missing at the very end.
        at = payload + size + (size & 1u);
    }

    if (!format) return fail("missing fmt chunk");
    if (!data) return fail("missing data chunk");
    // For example, 10 bytes of stereo data leave 2 bytes over after two 4-byte frames and are
    // refused.
    if (data->size() % format->blockAlign != 0) {
        return fail("data chunk of " + std::to_string(data->size()) + " bytes is not a whole number of " +
                    std::to_string(format->blockAlign) + "-byte frames");
    }

    AudioClip clip;
    clip.name = std::move(name);
    clip.sampleRate = static_cast<int>(format->sampleRate);
    clip.channels = format->channels;
    clip.samples.resize(data->size() / 2);
    for (size_t i = 0; i < clip.samples.size(); ++i) {
        // The cast restores the sign: bytes FF FF read as 65535 and become -1.
        clip.samples[i] = static_cast<int16_t>(ReadU16(*data, i * 2));
    }
    if (!ValidateClip(clip, &problem)) return fail(problem);
    return clip;
}

std::string WriteWav(const AudioClip& clip) {
    std::string problem;
    // A clip that fails validation raises an exception here, whereas ReadWav reports trouble
    // through its return value.
    if (!ValidateClip(clip, &problem))
        throw std::invalid_argument("cannot write WAV for '" + clip.name + "': " + problem);

    const auto dataBytes = static_cast<uint32_t>(clip.samples.size() * 2);
    const auto channels = static_cast<uint16_t>(clip.channels);
    const auto rate = static_cast<uint32_t>(clip.sampleRate);
    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    // Counts what follows this field: 4 bytes for the WAVE id, 24 for the fmt chunk, 8 for the
    // data header, then the samples.
    PutU32(out, 36 + dataBytes);
    out += "WAVE";
    out += "fmt ";
    PutU32(out, 16);
    PutU16(out, kFormatPcm);
    PutU16(out, channels);
    PutU32(out, rate);
    PutU32(out, rate * channels * 2);  // byte rate
    // Block align, matching the channels * 2 that ParseFormat insists on.
    PutU16(out, static_cast<uint16_t>(channels * 2));
    PutU16(out, 16);
    out += "data";
    // Two bytes per sample make this size even, so no pad byte has to follow the data.
    PutU32(out, dataBytes);
    for (int16_t s : clip.samples)
        PutU16(out, static_cast<uint16_t>(s));
    return out;
}

}  // namespace engine
