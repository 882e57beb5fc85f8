#pragma once

#include <QIODevice>
#include <QTextStream>

class RenderCommandLine;

// iceberg-render with a journey's command line: returns the exit status. The frame list goes to out. Once
// CatchStopSignals() is called, SIGINT and SIGTERM stop it with 128 + the signal's number: a video leaves no
// file and the old one in its place, a frames run its finished frames and no partial one. A stop that comes once
// the last file is in its place changes nothing: the status is 0.
int RunJourneyCommand(const RenderCommandLine& line, QIODevice& out, QTextStream& err);
