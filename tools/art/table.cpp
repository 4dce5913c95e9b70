#include <sstream>
#include <stdexcept>

#include "art.h"

namespace art {

extern const char* const kAssetTable;

namespace {
struct Tables {
    std::vector<PictureInfo> pictures;
    std::vector<WaveInfo> waves;
    Tables() {
        std::istringstream in(kAssetTable);
        std::string line;
        while (std::getline(in, line)) {
            if (line.empty() || line[0] == '#') continue;
            std::istringstream f(line);
            std::string type, id, a, b, orient, role;
            std::getline(f, type, '\t');
            std::getline(f, id, '\t');
            std::getline(f, a, '\t');
            std::getline(f, b, '\t');
            std::getline(f, orient, '\t');
            std::getline(f, role);
            if (type == "PCT")
                pictures.push_back(PictureInfo{std::stoi(id), std::stoi(a), std::stoi(b),
                                               orient == "upright", role});
            else if (type == "WAVE")
                waves.push_back(WaveInfo{std::stoi(id), std::stoi(a), std::stod(b), role});
        }
    }
};
const Tables& GetTables() {
    static Tables t;
    return t;
}
}  // namespace

const std::vector<PictureInfo>& PictureTable() {
    return GetTables().pictures;
}
const std::vector<WaveInfo>& WaveTable() {
    return GetTables().waves;
}

const PictureInfo& PictureById(int id) {
    for (const auto& p : PictureTable())
        if (p.id == id) return p;
    throw std::runtime_error("picture " + std::to_string(id) + " is not in the asset table");
}

const WaveInfo& WaveById(int id) {
    for (const auto& w : WaveTable())
        if (w.id == id) return w;
    throw std::runtime_error("wave " + std::to_string(id) + " is not in the asset table");
}

}  // namespace art
