#pragma once

#include <QString>
#include <QTextStream>

// How a run of iceberg-render ends, the same for a still and a journey.

// A failure: its one line told, what the run was asked for not written.
inline constexpr int FailedStatus = 2;

// A mistake in the arguments: its one line and one of advice, not the whole help text; FailedStatus.
int TellArgumentMistake(QTextStream& err, const QString& mistake);

// The status of a run that ended with reason, empty when every file is in its place: 0 then, even when a stop came
// during the last commit, which waited for its end; the stop's status when one came before; else FailedStatus, with
// reason told.
int EndOfRun(QTextStream& err, const QString& reason);
