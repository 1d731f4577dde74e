// The headless driver's line handling: each input line is one request to HeadlessDriver::Handle, on
// an engine without services (no content, no scene). The driver's .cpp is compiled in here: it needs
// no SDL, while the library it lives in links it.
#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "app/AppServices.h"
#include "app/HeadlessDriver.h"

// The driver reaches its services only when it has some; this one never does.
void kemet::AppServices::AdvanceClock(double) {
    std::abort();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    const auto engine = std::make_unique<engine::Engine>(1);
    const auto driver = std::make_unique<kemet::HeadlessDriver>(*engine, nullptr);
    const std::string_view text = fuzz::Text(data, size);
    std::size_t start = 0;
    while (start <= text.size() && !driver->quitRequested()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string reply = driver->Handle(std::string(text.substr(start, end - start)));
        // Replies must stay valid JSON whatever came in.
        if (nlohmann::json::parse(reply, nullptr, false).is_discarded()) std::abort();
        start = end + 1;
    }
    return 0;
}
