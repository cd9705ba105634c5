#pragma once
#include <string>
#include <vector>

class GameObject;

// What the HUD's resistance lines read of a battle frame: the entries of
// its own resistance record and those of each sub-part that carries an
// object with a record of its own.  The battle-frame family answers it once
// the resistance records exist; until then no lines are shown.
class HUDResistanceSource {
public:
    struct Entry {
        // The damage kind's name.
        std::string kind;
        // The resistance as a fraction (1.0 is 100 %).
        float resistance = 0.0f;
        // The entry's flag: clear marks the line with "!".
        bool flag = false;
    };
    struct Part {
        std::string name;
        std::vector<Entry> entries;
    };
    virtual ~HUDResistanceSource() = default;
    // False when the frame has no resistance record.
    virtual bool GetResistances(GameObject& frame, std::vector<Entry>& own,
                                std::vector<Part>& parts) = 0;
};
