// One synthesiser score (content/sounds/*.synth): the parser, then the renderer for the clips short
// enough to render in a moment (a valid score may last ten minutes; rendering that is not parsing).
#include <algorithm>
#include <vector>

#include "FuzzSupport.h"
#include "engine/synth/Synth.h"

namespace {

constexpr double kMaxRenderSeconds = 0.05;

bool ShortEnough(const engine::SynthClip& clip) {
    if (clip.notes.size() > 16 || clip.instruments.size() > 8) return false;
    double end = std::max(clip.loopSeconds, clip.lengthSeconds);
    for (const engine::SynthNote& n : clip.notes) {
        const engine::SynthInstrument& inst = clip.instruments[static_cast<std::size_t>(n.instrument)];
        end = std::max(end, n.start + n.length + inst.release + inst.decay);
    }
    for (const engine::SynthInstrument& inst : clip.instruments)
        if (inst.voices > 4) return false;
    return end <= kMaxRenderSeconds && clip.reverbSize == 0 && clip.echoTime <= kMaxRenderSeconds &&
           clip.echoFeedback < 0.5;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    std::vector<engine::SynthClip> clips;
    std::string error;
    if (!engine::ParseSynth(fuzz::Text(data, size), "input.synth", clips, &error)) return 0;
    for (engine::SynthClip clip : clips) {
        if (!ShortEnough(clip)) continue;
        clip.sampleRate = 8000;
        (void)engine::RenderSynth(clip);
    }
    return 0;
}
