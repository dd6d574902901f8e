#pragma once
// Panes of a child frame find each other only through the cells of their
// frame's splitter: (0, 0) control panel, (0, 1) render view, (0, 2) the 3D
// axis pane.
#include <QSplitter>
#include <QWidget>

template <class T> T* SplitterCell(const QWidget* pane, int column)
{
    // A pane may sit inside a scroll area's viewport; walk up to the splitter.
    const QWidget* w = pane;
    while (w && !qobject_cast<const QSplitter*>(w->parentWidget()))
        w = w->parentWidget();
    if (!w)
        return nullptr;
    auto* splitter = qobject_cast<QSplitter*>(w->parentWidget());
    if (column < 0 || column >= splitter->count())
        return nullptr;
    return qobject_cast<T*>(splitter->widget(column));
}
