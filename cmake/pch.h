// Precompiled header of every target: the Qt headers nearly every file includes.
#pragma once
#include <QtCore>
#include <QtGui>
#include <QtSql>
#include <QtWidgets>
