/*
 * Shows a printed record in Qt's print preview, on a high-resolution A4 portrait printer.
 * PresentRecord builds the drawing callback: it loads the inputs and the copy count into VynPrint,
 * then prints data onto the given canvas. The preview calls this callback each time it repaints
 * and each time it prints.
 */
#include "ui/reports/record_presenter.h"

#include <QPageSize>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include "ui/reports/canvas/qt_canvas.h"

namespace vyn::ui {

void PreviewRecordPresenter::Present(const QString& title, const Draw& draw) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setPageSize(QPageSize(QPageSize::A4));
  printer.setPageOrientation(QPageLayout::Portrait);
  printer.setDocName(title);
  QPrintPreviewDialog preview(&printer, parent_);
  preview.setObjectName("pdlgPrint");
  // The preview draws the record, and so does printing from it, onto the printer it is given.
  QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                   [&draw](QPrinter* target) {
                     QtCanvas canvas(*target, [target](const QString& job, int copies) {
                       target->setDocName(job);
                       target->setCopyCount(copies);
                       // The job name and copy count go onto the printer. The callback returns 1
                       // when the printer makes the copies itself, and otherwise the requested
                       // count.
                       return target->supportsMultipleCopies() ? 1 : copies;
                     });
                     // The copy count is taken from the printer the preview is currently drawing
                     // onto.
                     draw(canvas, target->copyCount());
                   });
  // The preview opens at the size of the parent window, when there is one.
  if (parent_) preview.resize(parent_->size());
  preview.exec();
}

void PresentRecord(RecordPresenter& presenter, VynPrint& print, const RecordInputs& inputs,
                   const VynData& data) {
  presenter.Present(QString::fromStdString(inputs.RecordTitle),
                    [&print, &inputs, &data](Canvas& canvas, int copies) {
                      print.SetInputs(inputs);
                      print.Copies = copies;
                      print.PrintRecord(data, canvas);
                    });
}

}  // namespace vyn::ui
