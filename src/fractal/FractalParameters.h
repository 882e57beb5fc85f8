#pragma once

#include <array>
#include <utility>

// The iceberg's quality, as the check box "Qualità alta" shows it, a recipe and a journey carry it and the renderer's
// --quality gives it: high quality samples four times as many points as low quality.
enum class Quality { Low, High };

// The grid steps of the iceberg at each quality.
constexpr double HighQualityStep = 0.3;
constexpr double LowQualityStep = 0.6;

constexpr double GridStepOf(Quality quality)
{
    return quality == Quality::High ? HighQualityStep : LowQualityStep;
}

// The one record of the fractal's parameters, owned by the window. The renderers read it at every use and
// never write it, so a change made while a drawing yields reaches the rest of that drawing.
struct FractalParameters {
    double Cx = 0.0; // real part of c
    double Cy = 0.0; // imaginary part of c
    double GridStep = HighQualityStep;
};

// High only at the high step exactly: any other step (a test's) counts as low.
inline Quality QualityOf(const FractalParameters& parameters)
{
    return parameters.GridStep == HighQualityStep ? Quality::High : Quality::Low;
}

// Whatever else GridStep holds, the toggle goes back to high quality.
inline void ToggleQuality(FractalParameters& parameters)
{
    parameters.GridStep = GridStepOf(QualityOf(parameters) == Quality::High ? Quality::Low : Quality::High);
}

struct ParameterPoint {
    double Cx;
    double Cy;
};

// The values of the buttons "1" to "5", in that order.
constexpr std::array<ParameterPoint, 5> Presets{{
    {-0.641, 0.347},
    {-0.2, 0.7},
    {-0.0151, -0.75598},
    {-0.8271, 0.103},
    {-0.72483, -0.17617},
}};

// A press at pixel (x, y) of a width × height map: real parts -2 to 0.5 left to right, imaginary parts
// 1.25 to -1.25 top to bottom. The divisor is the size of the area, not its last pixel.
inline ParameterPoint MapToParameter(double x, double y, int width, int height)
{
    return {-2.0 + (x * 2.5) / width, 1.25 - (y * 2.5) / height};
}

// The other way: where c lies on the map, in pixels, not rounded and not kept inside the map.
inline std::pair<double, double> ParameterToMap(const ParameterPoint& c, int width, int height)
{
    return {(c.Cx + 2.0) * width / 2.5, (1.25 - c.Cy) * height / 2.5};
}
