/*
 * Turns the way a run ended into its exit status and writes the message that goes with it to err.
 */
#include "render/RunStatus.h"

#include "render/ArgumentText.h"
#include "render/StopSignals.h"

#include <QCoreApplication>

int TellArgumentMistake(QTextStream& err, const QString& mistake)
{
    TellLine(err, mistake);
    err << QCoreApplication::translate("iceberg-render", "Try 'iceberg-render --help'.") << '\n';
    err.flush();
    return FailedStatus;
}

int EndOfRun(QTextStream& err, const QString& reason)
{
    if (reason.isEmpty()) {
        return 0;
    }
    // A stopped run reports only its signal's status; the reason is not told.
    if (StopRequested().load()) {
        return StoppedStatus();
    }
    TellLine(err, reason);
    return FailedStatus;
}
