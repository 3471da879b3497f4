// The weather commands: each of rain, snow and leaves is switched on or off, and its count
// ("Pow"), speed, direction ("Angle") and spread ("Rand") are kept in the game's weather
// settings and passed on to the running effect.
#include <cstring>

#include "script/game_main.h"
#include "script/script_commands.h"
#include "script/weather_control.h"

namespace {

struct WeatherName {
    const char* name;
    WeatherKind kind;
    SWeatherEffect SWeatherSettings::*settings;
};

constexpr WeatherName kWeatherNames[] = {
    {"EasyRain", WeatherKind::kRain, &SWeatherSettings::rain},
    {"EasySnow", WeatherKind::kSnow, &SWeatherSettings::snow},
    {"EasyLeaf", WeatherKind::kLeaf, &SWeatherSettings::leaves},
};

// The effect a command name begins with, and what follows it ("", "Pow", ...).
const WeatherName* FindWeather(const char* command, const char** rest) {
    for (const WeatherName& weather : kWeatherNames) {
        const size_t length = std::strlen(weather.name);
        if (std::strncmp(command, weather.name, length) == 0) {
            *rest = command + length;
            return &weather;
        }
    }
    return nullptr;
}

}  // namespace

int CScriptCommands::Weather(CGameMain& game, const SCommandArgs& args) {
    const char* rest = nullptr;
    const WeatherName* weather = FindWeather(args.name, &rest);
    if (weather == nullptr) {
        return kScriptDone;
    }
    SWeatherEffect& settings = game.weather_.*(weather->settings);
    IWeatherControl* control = game.weather_control_;
    if (CScriptParser::Equals(rest, "")) {
        settings.on = args.IsOn(0) ? 1 : 0;
        if (control != nullptr && settings.on) {
            control->Start(weather->kind, settings, game.BackBuffer(),
                           CScriptParser::Equals(args[1], "Now") ? 1 : 0);
        } else if (control != nullptr) {
            control->Stop(weather->kind);
        }
        return kScriptDone;
    }
    const int value = game.ResolveNumber(args[0]);
    struct Setting {
        const char* name;
        int32_t SWeatherEffect::*field;
        void (IWeatherControl::*pass)(WeatherKind, int);
    };
    static constexpr Setting kSettings[] = {
        {"Pow", &SWeatherEffect::pow, &IWeatherControl::SetCount},
        {"Speed", &SWeatherEffect::speed, &IWeatherControl::SetSpeed},
        {"Angle", &SWeatherEffect::angle, &IWeatherControl::SetDirection},
        {"Rand", &SWeatherEffect::rand, &IWeatherControl::SetSpread},
    };
    for (const Setting& setting : kSettings) {
        if (CScriptParser::Equals(rest, setting.name)) {
            settings.*(setting.field) = value;
            if (control != nullptr) {
                (control->*(setting.pass))(weather->kind, value);
            }
        }
    }
    return kScriptDone;
}
