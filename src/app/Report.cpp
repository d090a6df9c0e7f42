#include "app/Report.h"

#include "engine/Log.h"

#include <fstream>

namespace app {

nlohmann::json Report::ToJson() const {
    return {
        {"exit", exit},
        {"frames", frames},
        {"seconds", seconds},
        {"state", state},
        {"score", score},
        {"best", best},
        {"run_coins", runCoins},
        {"coins", coins},
        {"runs", runs},
        {"camera_y", cameraY},
        {"hero", {{"x", heroX}, {"y", heroY}, {"alive", heroAlive}}},
        {"visible_windows", visibleWindows},
        {"store", store},
    };
}

bool WriteReport(const Report& report, const std::filesystem::path& file) {
    std::ofstream out(file, std::ios::trunc);
    // Texts are made valid UTF-8 before they get here; replacing stray bytes keeps the report from ever
    // throwing.
    out << report.ToJson().dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    out.close();
    if (!out) {
        engine::Warn("report: cannot write " + file.string());
        return false;
    }
    return true;
}

} // namespace app
