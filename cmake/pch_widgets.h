// Precompiled header of the windows libraries: the Qt headers they nearly all use.
#pragma once
#include <QtCore>
#include <QtGui>
#include <QtSql>
#include <QtWidgets>
