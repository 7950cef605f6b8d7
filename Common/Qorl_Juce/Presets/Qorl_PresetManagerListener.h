#pragma once

/** Observer of the preset manager (browser, preset info, module panels). Codes: 1 the filtered
    list was rebuilt; 2 the current preset changed or its state did (loaded, created, saved, saved
    as, its bank deleted, its modified mark set); 8 the sub-preset mark of the module whose unique
    module id is `argument` changed; 9 a preset was loaded (always right after 2). Called
    synchronously on the message thread; the manager does not own its listeners. */
class PresetManagerListener
{
public:
    static constexpr int filteredListChanged = 1;
    static constexpr int currentPresetChanged = 2;
    static constexpr int subPresetMarkChanged = 8;
    static constexpr int presetLoaded = 9;

    virtual void presetManagerMessage(int code, int argument) = 0;

protected:
    ~PresetManagerListener() = default;
};
