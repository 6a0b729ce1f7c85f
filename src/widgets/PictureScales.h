#pragma once

#include <QString>
#include <array>

// Where Qt Svg is missing (Windows), each SVG picture travels as PNG drawn at
// build time at these display scalings, in percent, so that it is sharp at
// 100 %, 125 %, 150 %, 200 % and 300 %. The build's list of them
// (src/BuildSettings.cmake) is the same.
namespace PictureScales {

inline constexpr std::array<int, 5> Percents{100, 125, 150, 200, 300};

// The name of the PNG of a picture at a scaling: logo.svg at 125 % is
// logo-125.png, beside it.
inline QString PngFor(QString svg, int percent)
{
    if (svg.endsWith(QLatin1String(".svg")))
        svg.chop(4);
    return svg + QLatin1Char('-') + QString::number(percent) + QLatin1String(".png");
}

// The scaling to draw at for a device pixel ratio: the nearest at or above
// it, so that a picture is only ever scaled down.
inline int PercentFor(double ratio)
{
    for (const int percent : Percents)
        if (percent >= ratio * 100 - 0.5)
            return percent;
    return Percents.back();
}

} // namespace PictureScales
