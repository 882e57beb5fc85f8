#pragma once

#include "recipe/SceneRecipe.h"

#include <QString>

#include <vector>

// A batch file for iceberg-render --batch: one parameter text a line, as "Copia parametri" gives it; blank lines
// and lines that begin with '#' are skipped, and spaces around a line are ignored.
struct BatchReading {
    std::vector<SceneRecipe> scenes; // in the order of their lines
    QString problem; // why the file does not read, or its first bad line by its number; empty when it reads
};

// Files larger than this are refused unread: a line holds a hundred bytes or so.
constexpr qint64 MaxBatchFileBytes = 16 << 20;

// Refuses a file without any parameter text too: there is nothing to draw.
BatchReading ReadBatchFile(const QString& path);

// A scene's file in the batch's folder, named after its parameter text without the prefix and the version, its
// pairs joined by '_' (cx=-0.641_cy=0.347_quality=high_scale=1.png): the same scene, whatever line or file asks
// for it, has the same name, and the name reads as what it holds.
QString BatchSceneName(const SceneRecipe& scene);
