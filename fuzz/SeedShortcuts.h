#pragma once

#include "library/QVGroup.h"

#include <QDir>
#include <vector>

// Files of every kind a shortcut can point at, and shortcuts to them, made
// where they outlive the seed writer: seeds whose bookmarks still resolve take
// the fuzzer past the resolving into what follows it.
struct SeedShortcuts {
    explicit SeedShortcuts(const QDir& folder);

    QString snippetText;
    MWColor swatchColor;
    QString bookmarkTitle;
    QString bookmarkURL;

    // A plain document, a folder, a symbolic link, a snippet, a swatch and a
    // web bookmark, in that order.
    std::vector<QVFilePtr> shortcuts;
    std::vector<QVGroupPtr> groups;
};
