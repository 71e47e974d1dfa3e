#pragma once

#include <string>
#include <utility>
#include <variant>

namespace engine {

// One parameter of an analytics event: a name with a text or a number.
struct AnalyticsParameter {
    std::string name;
    std::variant<std::string, double> value;

    AnalyticsParameter(std::string n, std::string text) : name(std::move(n)), value(std::move(text)) {}
    AnalyticsParameter(std::string n, const char* text) : name(std::move(n)), value(std::string(text)) {}
    AnalyticsParameter(std::string n, double number) : name(std::move(n)), value(number) {}

    bool IsNumber() const { return std::holds_alternative<double>(value); }
};

}  // namespace engine
