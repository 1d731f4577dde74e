// WAV files: round trips keep every sample, the canonical layout is written, unplayable clips are
// refused, unknown chunks and other layouts are read, and broken files give clear errors.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/Audio.h"
#include "engine/services/Wav.h"
#include "support/AudioClips.h"

namespace engine {
namespace {

using testsupport::MakeClip;

// Builds WAV files byte by byte and compares them with what WriteWav produces, or hands them to
// ReadWav to see what it accepts. The helpers nest: the integer writers fill the format and sample
// bodies, Chunk puts an id and a size before a body, and Riff wraps the chunks in the file header.
// They don't check their arguments, which lets the tests assemble contradictory or cut files as
// easily as good ones. ReadWav reports failure by an empty result and a message, WriteWav by an
// exception.
void PutU16(std::string& out, uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

// The low half goes first, which together with PutU16 gives little-endian order: 0x11223344 is
// written as 44 33 22 11.
void PutU32(std::string& out, uint32_t v) {
    PutU16(out, static_cast<uint16_t>(v & 0xFFFF));
    PutU16(out, static_cast<uint16_t>(v >> 16));
}

// The size field holds the length of the body alone. RIFF aligns chunks to even offsets, so an odd
// body gets a zero byte that the size does not count: 3 bytes of body take 8 + 3 + 1 = 12. Passing
// false for pad leaves that byte out.
std::string Chunk(std::string_view id, std::string_view body, bool pad = true) {
    std::string out(id);
    PutU32(out, static_cast<uint32_t>(body.size()));
    out += body;
    if (pad && body.size() % 2 == 1) out.push_back('\0');
    return out;
}

// Gives the 16 bytes of a plain fmt body. A negative blockAlign means it is derived, as in 2
// channels * 16 bits / 8 = 4 bytes a frame; a given value is written as it is, even when it
// contradicts the other fields.
std::string FmtBody(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits, int blockAlign = -1) {
    const uint16_t align = blockAlign < 0 ? static_cast<uint16_t>(channels * bits / 8) : blockAlign;
    std::string out;
    PutU16(out, tag);
    PutU16(out, channels);
    PutU32(out, rate);
    PutU32(out, rate * align);
    PutU16(out, align);
    PutU16(out, bits);
    return out;
}

// Adds 24 bytes to the plain body, 40 in all. The extension size of 22 counts what follows it: 2
// for the valid bits, 4 for the mask and 16 for the sub-format, whose first two bytes are the
// argument and whose other 14 are the fixed tail.
std::string ExtensibleFmtBody(uint16_t subFormat, uint16_t channels = 2, uint32_t rate = 48000) {
    std::string out = FmtBody(0xFFFE, channels, rate, 16);
    PutU16(out, 22);                     // extension size
    PutU16(out, 16);                     // valid bits
    PutU32(out, channels == 2 ? 3 : 4);  // speaker mask
    PutU16(out, subFormat);
    const uint8_t tail[] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                            0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
    for (uint8_t b : tail)
        out.push_back(static_cast<char>(b));
    return out;
}

// The cast to unsigned keeps the bit pattern, so -2 becomes 0xFFFE and is written as FE FF.
std::string Samples(std::initializer_list<int16_t> values) {
    std::string out;
    for (int16_t v : values)
        PutU16(out, static_cast<uint16_t>(v));
    return out;
}

std::string Riff(std::string_view chunks, std::string_view form = "WAVE") {
    std::string out = "RIFF";
    // The RIFF size leaves out the first 8 bytes, the tag and this field. The 4 is for the form
    // name.
    PutU32(out, static_cast<uint32_t>(4 + chunks.size()));
    out += form;
    out += chunks;
    return out;
}

TEST(WavTest, RoundTripKeepsEverySample) {
    AudioClip extremes = MakeClip("extremes", 0);
    // Both ends of the 16-bit range and the values around zero, where a mistake in sign or byte
    // order would show.
    extremes.samples = {-32768, 32767, 0, -1, 1, 12345};
    const std::vector<AudioClip> cases = {
        MakeClip("mono", 4410, 44100, 1),
        MakeClip("stereo", 2205, 22050, 2),
        MakeClip("odd rate", 777, 11111, 1),
        MakeClip("empty", 0, 8000, 2),
        extremes,
    };
    for (const AudioClip& clip : cases) {
        const std::string bytes = WriteWav(clip);
        // 44 is the 12-byte file header, the 24-byte fmt chunk and the 8-byte head of the data
        // chunk; each sample then takes 2 bytes. The empty clip is therefore exactly 44 bytes.
        EXPECT_EQ(bytes.size(), 44 + clip.samples.size() * 2) << clip.name;
        std::string error;
        auto back = ReadWav(bytes, "copy of " + clip.name, &error);
        // Stops the test here on failure, as the lines below dereference the result.
        ASSERT_TRUE(back) << clip.name << ": " << error;
        EXPECT_EQ(back->name, "copy of " + clip.name);
        EXPECT_EQ(back->sampleRate, clip.sampleRate) << clip.name;
        EXPECT_EQ(back->channels, clip.channels) << clip.name;
        EXPECT_EQ(back->samples, clip.samples) << clip.name;
    }
}

TEST(WavTest, WritesTheCanonicalLayout) {
    AudioClip clip = MakeClip("pair", 0, 22050, 2);
    clip.samples = {0x0102, -2};
    // Put together by the helpers above and not by WriteWav, so a mistake made alike in writing
    // and reading, which a round trip would miss, is caught here.
    const std::string expected =
        Riff(Chunk("fmt ", FmtBody(1, 2, 22050, 16)) + Chunk("data", Samples({0x0102, -2})));
    EXPECT_EQ(WriteWav(clip), expected);
    EXPECT_EQ(static_cast<uint8_t>(WriteWav(clip)[44]), 0x02) << "samples are little-endian";
}

TEST(WavTest, WriteRefusesAnUnplayableClip) {
    AudioClip clip = MakeClip("quad", 4, 1000, 4);
    // Caught by hand because the message is checked too: it must name the clip and the channel
    // count.
    try {
        WriteWav(clip);
        FAIL() << "expected std::invalid_argument";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("'quad': unsupported channel count 4"), std::string::npos)
            << e.what();
    }
}

TEST(WavTest, ReadSkipsUnknownChunksAndAcceptsOtherLayouts) {
    const std::string fmt = Chunk("fmt ", FmtBody(1, 1, 8000, 16));
    const std::string data = Chunk("data", Samples({100, -200, 300}));
    // The length is given because the text contains zero bytes, at which a plain literal would
    // end. It is 8 + 4 + 5 = 17, so Chunk adds a pad byte that the reader has to step over to find
    // the next chunk.
    const std::string list =
        Chunk("LIST", std::string_view("INFOISFT\x05\0\0\0Kemet", 17));  // odd size, padded
    struct Case {
        const char* what;
        std::string bytes;
        int channels;
        int rate;
    };
    const std::vector<Case> cases = {
        {"unknown chunks around fmt",
         Riff(list + fmt + Chunk("fact", std::string_view("\x03\0\0\0", 4)) + data), 1, 8000},
        {"data before fmt", Riff(data + fmt), 1, 8000},
        {"odd trailing chunk without its pad byte", Riff(fmt + data + Chunk("junk", "abc", false)), 1, 8000},
        {"a RIFF size that lies",
         [&] {
             // Changes the low byte of the RIFF size from 42 to 127, more than the file holds. The
             // reader must still find both chunks.
             std::string b = Riff(fmt + data);
             b[4] = '\x7F';
             return b;
         }(),
         1, 8000},
        {"extensible PCM",
         Riff(Chunk("fmt ", ExtensibleFmtBody(1)) + Chunk("data", Samples({100, -200, 300, 7}))), 2, 48000},
    };
    for (const Case& c : cases) {
        std::string error;
        auto clip = ReadWav(c.bytes, "sample", &error);
        ASSERT_TRUE(clip) << c.what << ": " << error;
        EXPECT_EQ(clip->channels, c.channels) << c.what;
        EXPECT_EQ(clip->sampleRate, c.rate) << c.what;
        std::vector<int16_t> expected = {100, -200, 300};
        // The stereo case carries a fourth sample, since three would leave its second frame half
        // filled.
        if (c.channels == 2) expected.push_back(7);
        EXPECT_EQ(clip->samples, expected) << c.what;
    }
}

TEST(WavTest, BrokenFilesGiveClearErrors) {
    const std::string fmt = Chunk("fmt ", FmtBody(1, 1, 8000, 16));
    const std::string data = Chunk("data", Samples({1, 2}));
    // Ten samples make 20 bytes of data, so cutting 3 bytes off the end leaves the 17 that the
    // error reports.
    const std::string whole = WriteWav(MakeClip("whole", 10));
    // Raises the low byte of the declared size to 8 while the body stays at 4 bytes.
    std::string badDataSize = data;
    badDataSize[4] = 8;
    struct Case {
        const char* what;
        std::string bytes;
        const char* error;
    };
    // Offsets in the messages count from the start of the file: 12 bytes of header and 24 of fmt
    // put the cut chunk header at 36. Swapping the last of the 40 extensible bytes for "X" keeps
    // the length right, so the sub-format check is what fails and not the length check.
    const std::vector<Case> cases = {
        {"empty", "", "too short for a RIFF header (0 bytes)"},
        {"eleven bytes", std::string("RIFF\0\0\0\0WAV", 11), "too short for a RIFF header (11 bytes)"},
        {"big-endian RIFX", "RIFX" + whole.substr(4), "not a RIFF file"},
        {"another RIFF form", Riff(fmt + data, "AVI "), "not a WAVE file"},
        {"no chunks at all", Riff(""), "missing fmt chunk"},
        {"fmt only", Riff(fmt), "missing data chunk"},
        {"data only", Riff(data), "missing fmt chunk"},
        {"cut inside a chunk header", Riff(fmt + "dat"), "truncated chunk header at offset 36"},
        {"cut inside the samples", whole.substr(0, whole.size() - 3),
         "truncated 'data' chunk (declares 20 bytes, 17 present)"},
        {"chunk larger than the file", Riff(fmt + badDataSize),
         "truncated 'data' chunk (declares 8 bytes, 4 present)"},
        {"unprintable chunk id", Riff(fmt + std::string("\x01\x02zz\x40\0\0\0", 8)),
         "truncated '??zz' chunk"},
        {"fmt too short", Riff(Chunk("fmt ", FmtBody(1, 1, 8000, 16).substr(0, 14)) + data),
         "fmt chunk too short (14 bytes, need 16)"},
        {"float samples", Riff(Chunk("fmt ", FmtBody(3, 1, 8000, 32)) + data),
         "unsupported format tag 3 (only PCM)"},
        {"8-bit", Riff(Chunk("fmt ", FmtBody(1, 1, 8000, 8)) + data), "unsupported sample size of 8 bits"},
        {"24-bit", Riff(Chunk("fmt ", FmtBody(1, 2, 8000, 24)) + data), "unsupported sample size of 24 bits"},
        {"no channels", Riff(Chunk("fmt ", FmtBody(1, 0, 8000, 16)) + data), "unsupported channel count 0"},
        {"5.1", Riff(Chunk("fmt ", FmtBody(1, 6, 8000, 16)) + data), "unsupported channel count 6"},
        {"no sample rate", Riff(Chunk("fmt ", FmtBody(1, 1, 0, 16)) + data), "invalid sample rate 0"},
        {"wrong block align", Riff(Chunk("fmt ", FmtBody(1, 2, 8000, 16, 2)) + data),
         "block align 2 does not match"},
        {"half a frame", Riff(fmt + Chunk("data", "abc")),
         "data chunk of 3 bytes is not a whole number of 2-byte frames"},
        {"half a stereo frame",
         Riff(Chunk("fmt ", FmtBody(1, 2, 8000, 16)) + Chunk("data", Samples({1, 2, 3}))),
         "not a whole number of 4-byte frames"},
        {"two fmt chunks", Riff(fmt + fmt + data), "more than one fmt chunk"},
        {"two data chunks", Riff(fmt + data + data), "more than one data chunk"},
        {"extensible float", Riff(Chunk("fmt ", ExtensibleFmtBody(3)) + data), "unsupported format tag 3"},
        {"extensible with a foreign GUID",
         Riff(Chunk("fmt ", ExtensibleFmtBody(1).substr(0, 39) + "X") + data),
         "unsupported extensible sub-format"},
        {"extensible cut short", Riff(Chunk("fmt ", ExtensibleFmtBody(1).substr(0, 30)) + data),
         "extensible fmt chunk too short"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ReadWav(c.bytes, "broken", &error)) << c.what;
        // Looks for a part of the message, so the text around it is free to change.
        EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": got \"" << error << "\"";
        // The error string is optional, so each file is read again without one: the failure must
        // be the same with nowhere to write the message.
        EXPECT_FALSE(ReadWav(c.bytes, "broken")) << c.what << " (without an error string)";
    }
}

}  // namespace
}  // namespace engine
