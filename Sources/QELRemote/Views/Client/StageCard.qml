import QEL

// A panel of the bottom bar.
StagePanel {
    radius: 12
    color: Theme.black(0.55)
    outline: Theme.stroke
}
