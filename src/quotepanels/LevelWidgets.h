#pragma once
// The small pieces of the level tables: the bid/ask ratio bar and the
// coloured level number.
#include <QProgressBar>
#include <QWidget>

class QLabel;

class CCorvuProgressBar : public QProgressBar
{
    Q_OBJECT
public:
    explicit CCorvuProgressBar(QWidget* parent = nullptr);

    void setBidAsk(qint64 bid, qint64 ask);
    void resetRatio();
    double percentage() const { return m_percentage; }
    // The two texts painted over the bar ("62.50%", "37.50%").
    QString bidText() const;
    QString askText() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qint64 m_bid = 0;
    qint64 m_ask = 0;
    double m_percentage = 0;
};

class LevelNumber : public QWidget
{
    Q_OBJECT
public:
    explicit LevelNumber(QWidget* parent = nullptr);

    void setNumber(int number);
    void setSide(bool ask);
    QLabel* label() const { return m_labelLevel; }

private:
    QLabel* m_labelLevel = nullptr;
};
