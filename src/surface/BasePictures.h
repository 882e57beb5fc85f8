#pragma once

#include "surface/DrawingSurface.h"
#include "surface/TaskRunner.h"

// The three surfaces of the window with their base pictures, shared by the window and the headless renderer.
constexpr int MapSize = 149;
constexpr int PreviewSize = 149;
constexpr int SceneWidth = 613;
constexpr int SceneHeight = 445;

constexpr Colour MapBackground = Rgb(0, 0, 0);
constexpr Colour MapMarker = Rgb(255, 255, 0);
constexpr Colour PreviewBackground = Rgb(0, 0, 0);
constexpr Colour SceneBackground = Rgb(0, 2, 85);

// The night sky band (Image2) at the top of the scene, and the moon (Image1) above it.
constexpr QPoint SkyBandPosition(0, 0);
constexpr int SkyBandRows = 226;
constexpr QPoint MoonPosition(470, 80);
constexpr QSize MoonSize(48, 47);

QImage MapPicture();
QImage SkyBandPicture();
QImage MoonPicture();
// The moon at a scale K: the asset at 1, drawn from its definition at K times its size above, its rows as tasks of
// rows.
QImage MoonPictureAt(int scale, const TaskRunner& rows = TasksInTurn());

// The preview and the scene at a scale K are K times wider and higher, their pictures scaled with them; the moon
// is drawn at K.
DrawingSurface MakeMapSurface(); // PicM: the Mandelbrot picture, yellow foreground for the marker
// The map at its picture's size, for a map drawn at a scale.
DrawingSurface MakeMapSurface(const QImage& picture);
DrawingSurface MakePreviewSurface(int scale = 1); // Pic2: black
// Picture1: dark blue, sky band, moon (MoonPictureAt).
DrawingSurface MakeSceneSurface(int scale = 1, const TaskRunner& rows = TasksInTurn());
