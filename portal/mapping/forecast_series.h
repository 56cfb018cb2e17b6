#pragma once
// The forecast service's answer for one place, already parsed into plain values: the input of the
// mapping. It holds what the service said and nothing derived; whoever parses the answer fills it.

#include <optional>
#include <string>
#include <vector>

namespace qc::portal::mapping {

// One hour of the service's hourly series; nullopt where the answer had null or nothing.
struct HourValues {
  std::optional<int> weatherCode;             // WMO code
  std::optional<double> temperature;          // °C
  std::optional<double> apparentTemperature;  // °C
  std::optional<double> humidity;             // %
  std::optional<double> precipitation;        // mm in the hour (rain + showers + snow water)
  std::optional<double> rain;                 // mm
  std::optional<double> showers;              // mm
  std::optional<double> snowfall;             // cm
  std::optional<double> cloudCover;           // %
  std::optional<double> windSpeed;            // m/s at 10 m
  std::optional<double> windDirection;        // degrees, where the wind comes from
  std::optional<double> uvIndex;
  std::optional<double> visibility;                // m
  std::optional<double> precipitationProbability;  // %
};

struct DayValues {
  std::string date;                    // "2026-12-13"
  std::optional<std::string> sunrise;  // "2026-12-13T07:10"
  std::optional<std::string> sunset;
  std::optional<int> weatherCode;
  std::optional<double> temperatureMax, temperatureMin, uvIndexMax, precipitationSum,
      snowfallSum /* cm */, precipitationProbabilityMax, daylightDuration /* s */;
};

struct CurrentValues {
  std::string time;  // "2026-12-13T07:30", Beijing time; may be empty when absent
  std::optional<int> weatherCode;
  std::optional<double> temperature, apparentTemperature, humidity, windSpeed, windDirection;
};

struct ForecastSeries {
  CurrentValues current;
  std::vector<std::string> hourTimes;  // "2026-12-13T00:00", Beijing time
  std::vector<HourValues> hours;       // same length as hourTimes
  std::vector<DayValues> days;         // normally today and the next five days
};

}  // namespace qc::portal::mapping
