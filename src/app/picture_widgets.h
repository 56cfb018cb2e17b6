#pragma once
// The picture controls of the form: PicBox shows one picture in its display mode; SuperBtn is
// a flat picture button whose transparent colour lets its parent show through.

#include <QAbstractButton>
#include <QWidget>

#include "app/form_picture.h"
#include "program/form_table.h"

namespace qc {

class PicBox : public QWidget {
 public:
  PicBox(const ControlSpec& spec, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  FormPictures pictures_;
  PictureMode mode_;
};

class SuperBtn : public QAbstractButton {
 public:
  SuperBtn(const ControlSpec& spec, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  FormPictures pictures_;  // with the transparent colour turned into alpha
};

}  // namespace qc
