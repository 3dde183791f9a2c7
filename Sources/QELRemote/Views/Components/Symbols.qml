pragma Singleton
import QtQuick

// Every symbol the views name, and the ligature of the icon font that draws it.
QtObject {
    readonly property string fontFamily: "Material Icons"
    readonly property var ligatures: ({
        "antenna.radiowaves.left.and.right": "sensors",
        "arrow.down.circle.fill": "arrow_circle_down",
        "arrow.down.right.and.arrow.up.left": "close_fullscreen",
        "arrow.right.circle.fill": "arrow_circle_right",
        "arrow.triangle.2.circlepath": "sync",
        "arrow.up.circle.fill": "arrow_circle_up",
        "arrow.up.left.and.arrow.down.right": "open_in_full",
        "bolt.horizontal": "bolt",
        "bookmark": "bookmark_border",
        "chart.bar.fill": "leaderboard",
        "checkmark": "check",
        "checkmark.circle.fill": "check_circle",
        "checkmark.shield.fill": "gpp_good",
        "computermouse.fill": "mouse",
        "cursorarrow.rays": "ads_click",
        "display": "desktop_windows",
        "display.2": "devices",
        "doc.on.doc": "content_copy",
        "exclamationmark.shield.fill": "gpp_maybe",
        "exclamationmark.triangle.fill": "warning",
        "eye": "visibility",
        "eye.slash": "visibility_off",
        "hand.raised.fill": "back_hand",
        "key.fill": "vpn_key",
        "link": "link",
        "lock.shield": "verified_user",
        "paperplane.fill": "send",
        "person.fill.xmark": "person_remove",
        "play.fill": "play_arrow",
        "power": "power_settings_new",
        "rectangle.badge.xmark": "cancel_presentation",
        "rectangle.inset.filled.and.person.filled": "co_present",
        "rectangle.on.rectangle": "filter_none",
        "speaker.slash.fill": "volume_off",
        "speaker.wave.2.fill": "volume_up",
        "stop.fill": "stop",
        "wave.3.right.circle.fill": "contactless",
        "wifi": "wifi",
        "xmark": "close",
        "xmark.circle.fill": "cancel",
        "xmark.octagon.fill": "dangerous"
    })
}
