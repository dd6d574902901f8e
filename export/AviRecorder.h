#pragma once
// The video recorder of a render view. While m_bRecording is set, every
// picture the view draws is handed to AddFrame.
#include <QImage>

class CAviRecorder
{
public:
    CAviRecorder(int nWidth = -1, int nHeight = -1) : m_nWidth(nWidth), m_nHeight(nHeight) {}
    virtual ~CAviRecorder() = default;

    bool m_bRecording = false;
    int m_nWidth;
    int m_nHeight;
};
