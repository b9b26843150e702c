// ISaving: state that is written to and read from the preferences store as a whole.
#pragma once

namespace game {

class ISaving {
public:
    virtual ~ISaving() = default;
    virtual void SaveData() = 0;
    virtual void LoadData() = 0;
};

}  // namespace game
