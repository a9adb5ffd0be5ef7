#pragma once

// The looks a desktop may give Tavlin's views, for tests that measure them
// in each: every Qt style this machine has, and Tavlin's light and dark
// palettes besides KDE's Breeze colour schemes where they are installed.

#include "rows/Look.h"

#include <QApplication>
#include <QPalette>
#include <QSettings>
#include <QStandardPaths>
#include <QString>
#include <QStyle>
#include <QStyleFactory>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tavlin::testing {

// A KDE colour scheme (`name`.colors, as kdeglobals holds it) as a palette:
// its window, view, button and selection colours, the bevel's shades
// derived from the button's as Qt derives them; its accent made readable,
// as Tavlin does with a theme's. None where it is not installed.
inline std::optional<QPalette> kdeColourScheme(const QString& name) {
    const QString file = QStandardPaths::locate(QStandardPaths::GenericDataLocation,
                                                QStringLiteral("color-schemes/") + name + QStringLiteral(".colors"));
    if (file.isEmpty()) return std::nullopt;
    const QSettings scheme(file, QSettings::IniFormat);
    const auto colour = [&](const char* set, const char* key) {
        const QStringList rgb =
            scheme.value(QStringLiteral("Colors:%1/%2").arg(QLatin1String(set), QLatin1String(key))).toStringList();
        return rgb.size() == 3 ? QColor(rgb[0].toInt(), rgb[1].toInt(), rgb[2].toInt()) : QColor();
    };
    QPalette palette(colour("Button", "BackgroundNormal"), colour("Window", "BackgroundNormal"));
    palette.setColor(QPalette::WindowText, colour("Window", "ForegroundNormal"));
    palette.setColor(QPalette::Base, colour("View", "BackgroundNormal"));
    palette.setColor(QPalette::AlternateBase, colour("View", "BackgroundAlternate"));
    palette.setColor(QPalette::Text, colour("View", "ForegroundNormal"));
    palette.setColor(QPalette::ButtonText, colour("Button", "ForegroundNormal"));
    palette.setColor(QPalette::Highlight, colour("Selection", "BackgroundNormal"));
    palette.setColor(QPalette::HighlightedText, colour("Selection", "ForegroundNormal"));
    return rows::withReadableHighlight(palette);
}

// Tavlin's light and dark palettes, then KDE's Breeze light and dark where
// installed, each by its name.
inline std::vector<std::pair<std::string, QPalette>> desktopPalettes() {
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    const QPalette standard = fusion->standardPalette();
    std::vector<std::pair<std::string, QPalette>> palettes{{"light", rows::lightPalette(standard)},
                                                           {"dark", rows::darkPalette(standard)}};
    for (const QString& scheme : {QStringLiteral("BreezeLight"), QStringLiteral("BreezeDark")})
        if (const std::optional<QPalette> palette = kdeColourScheme(scheme))
            palettes.emplace_back(scheme.toStdString(), *palette);
    return palettes;
}

// Every style Qt has here (Fusion and Windows where no plugin adds one),
// made once for the test program.
inline const std::vector<std::unique_ptr<QStyle>>& everyStyle() {
    static const std::vector<std::unique_ptr<QStyle>> styles = [] {
        std::vector<std::unique_ptr<QStyle>> all;
        for (const QString& key : QStyleFactory::keys()) all.emplace_back(QStyleFactory::create(key));
        return all;
    }();
    return styles;
}

}  // namespace tavlin::testing
